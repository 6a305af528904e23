#pragma once
// The two logo pictures: the maker's (Image1) and the distributor's (Image3), and the contact
// lines that go with each.
#include <QPixmap>
#include <QSize>
#include <QString>

namespace vlt::ui {

// `distributorCode` 'b' selects the maker's branding, any other the distributor's.
bool IsMakerBranding(char distributorCode);

QPixmap MakerLogo(QSize size);        // Image1
QPixmap DistributorLogo(QSize size);  // Image3
QPixmap BrandLogo(char distributorCode, QSize size);

struct BrandLines {
  QString company;
  QString notice;
  QString phone;
  QString email;
  QString web;
};
BrandLines BrandingFor(char distributorCode);

}  // namespace vlt::ui
