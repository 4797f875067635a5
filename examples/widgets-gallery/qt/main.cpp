// The widgets gallery on Linux: the library's Qt controls in one window.
#include <QApplication>

#include "examples/widgets-gallery/qt/gallery_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tessaly::GalleryWindow window;
  window.show();
  return QApplication::exec();
}
