#pragma once
// The downloads of a web statement: CSV for spreadsheet programs (semicolons, UTF-8
// with a byte-order mark so that accents open right) and a plain PDF.
#include "WebReport.h"

#include <QByteArray>

namespace zx::server {

QByteArray reportCsv(const WebReport &report);
QByteArray reportPdf(const WebReport &report);

} // namespace zx::server
