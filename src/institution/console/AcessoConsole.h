#pragma once
// How the station reaches the support console: Ctrl+Shift+L in the main window (after
// a web user is validated) and the invoice integration run (first argument "NF_TQB"),
// in which the program ends when the console closes.
#include <QObject>

namespace zx {

class PageHost;

class AcessoConsole : public QObject {
    Q_OBJECT
public:
    AcessoConsole(PageHost &host, QObject *parent = nullptr);

    // Ctrl+Shift+L: validates a web user and opens the console for the station's company.
    void abre();
    // The integration run: only the invoice work, no web user asked.
    void abreIntegracao();

    // The company the web user is validated for when the station has none.
    static inline const QString kCnpjOperadora = QStringLiteral("52846193000127");

private:
    PageHost &m_host;
};

} // namespace zx
