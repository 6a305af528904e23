#include "shell/windows/Logos.h"

#include <QPainter>
#include <QSvgRenderer>

namespace vlt::ui {
namespace {

QPixmap Render(const QString& resource, QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(resource);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  return pixmap;
}

}  // namespace

bool IsMakerBranding(char distributorCode) { return distributorCode == 'b'; }

QPixmap MakerLogo(QSize size) { return Render(QStringLiteral(":/shell/maker-logo.svg"), size); }

QPixmap DistributorLogo(QSize size) {
  return Render(QStringLiteral(":/shell/distributor-logo.svg"), size);
}

QPixmap BrandLogo(char distributorCode, QSize size) {
  return IsMakerBranding(distributorCode) ? MakerLogo(size) : DistributorLogo(size);
}

BrandLines BrandingFor(char distributorCode) {
  // Invented companies on reserved example domains and fictional numbers. The notice and the
  // telephone line are the maker's in both brandings; only name, e-mail and web change.
  const QString notice = QStringLiteral("Demonstration version - not for clinical use");
  const QString phone = QStringLiteral("Tel 555-0140    Fax 555-0141");
  if (IsMakerBranding(distributorCode))
    return {QStringLiteral("Veltrane Screening Systems"), notice, phone,
            QStringLiteral("support@veltrane.example"), QStringLiteral("www.veltrane.example")};
  return {QStringLiteral("Northfield Assessment Supply"), notice, phone,
          QStringLiteral("orders@northfield.example"), QStringLiteral("www.northfield.example")};
}

}  // namespace vlt::ui
