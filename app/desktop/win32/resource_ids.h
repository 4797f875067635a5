/* The program's pictures in its resources; read by the resource compiler too, so plain C. */
#pragma once

#define IDI_PROGRAM 1
#define IDI_RUN 101
#define IDI_FOLDER 102
#define IDI_CLOSE 103
