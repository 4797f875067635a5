#include "app/desktop/desktop_options.h"

namespace tessaly::app {

DesktopOptions ParseDesktopOptions(const QStringList& args) {
  DesktopOptions options;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    // A folder option takes its value as the next argument or after "=".
    auto folder = [&](const QString& name, std::string& into) {
      QString value;
      if (arg == name) {
        if (i + 1 >= args.size())
          throw DesktopUsageError{"option " + name.toStdString() + " needs a folder"};
        value = args[++i];
      } else if (arg.startsWith(name + "=")) {
        value = arg.mid(name.size() + 1);
      } else {
        return false;
      }
      if (value.isEmpty())
        throw DesktopUsageError{"option " + name.toStdString() + " needs a folder"};
      into = value.toStdString();
      return true;
    };
    if (folder("--viewer-dir", options.viewerDir) || folder("--save-dir", options.saveDir))
      continue;
    if (arg == "--run") {
      options.run = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg.startsWith('-')) {
      throw DesktopUsageError{"unknown option " + arg.toStdString()};
    } else {
      throw DesktopUsageError{"unexpected argument " + arg.toStdString()};
    }
  }
  return options;
}

std::string DesktopUsage(const std::string& programName) {
  return "Usage: " + programName + R"( [options]

Opens the Tessaly Debugger window: it checks that the Tessaly viewer can use its
working files (log, Notes folder, Tessaly.ini) and, on "Run Test", that the
Grim Dawn character save files are readable and genuine.

Options:
  --viewer-dir DIR  the viewer's folder (default: this program's folder)
  --save-dir DIR    the save folder for this session; Tessaly.ini is not changed
  --run             start the test as soon as the window is ready
  --version         print the version and exit
  --help            print this help and exit
)";
}

}  // namespace tessaly::app
