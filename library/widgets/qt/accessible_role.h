#pragma once

#include <QAccessible>

class QWidget;

namespace tessaly::qt {

// Gives a widget the role assistive technology announces for it where Qt's own guess says less:
// a plain top-level widget would be a "filler" rather than a frame, a message window a "dialog"
// rather than an alert. Call before anything has asked for the widget's accessible object (in
// its constructor); its name and the rest stay Qt's.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

}  // namespace tessaly::qt
