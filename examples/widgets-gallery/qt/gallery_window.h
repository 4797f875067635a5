#pragma once

#include <QWidget>
#include <memory>

class QLabel;

namespace tessaly {

class TLogViewer;

// Every control of the widget library in one window, for a person to try: the message dialogs,
// the three prompts, the numeric edits in each notation and read only, the spin edit, the log
// viewer on a sample log and the form helpers. The label "Answer" shows what a dialog returned.
class GalleryWindow : public QWidget {
 public:
  explicit GalleryWindow(QWidget* parent = nullptr);
  ~GalleryWindow() override;

 private:
  QLabel* answer_ = nullptr;
  std::unique_ptr<TLogViewer> viewer_;
};

}  // namespace tessaly
