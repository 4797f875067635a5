// Saves what the X screen shows as a PNG file, for the README's picture of the program:
//   xvfb-run -s "-screen 0 849x578x24" sh -c 'tessaly-debugger ... & sleep 3; tessaly_grab_screen out.png'
// With the virtual screen as large as the window's design size, the picture is the window.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
    return 2;
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "cannot grab the screen into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
