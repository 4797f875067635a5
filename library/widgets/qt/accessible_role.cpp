#include "library/widgets/qt/accessible_role.h"

#include <QAccessibleWidget>
#include <QWidget>
#include <mutex>

namespace tessaly::qt {

namespace {

constexpr char kRoleProperty[] = "tessalyAccessibleRole";

// Asked before Qt's own widget interfaces, for every class of an object's hierarchy.
QAccessibleInterface* RoleFromProperty(const QString&, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  const QVariant role = object->property(kRoleProperty);
  if (!role.isValid()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object),
                               static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(&RoleFromProperty); });
  widget->setProperty(kRoleProperty, static_cast<int>(role));
}

}  // namespace tessaly::qt
