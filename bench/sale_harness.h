#pragma once
// What the sale benchmarks share: a zentrix-server of their own on a loopback port,
// the demo merchant station in a folder, and the card page in a plain window with the
// real journal and service client (dialogs answered by the recording fake).
#include "config/StationSettings.h"
#include "localstore/TDM.h"
#include "merchant/CardPage.h"
#include "service/ServiceSettings.h"

#include "FakePageHost.h"

#include <QDate>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>

namespace salebench {

// Starts `bin` on 127.0.0.1:0 with a database at dbPath; the port, or 0.
inline quint16 startServer(QProcess &p, const QString &bin, const QString &dbPath)
{
    p.setProgram(bin);
    p.setArguments({"--db", dbPath, "--listen", "127.0.0.1:0", "--seed", "demo"});
    p.start();
    if (!p.waitForStarted(10000))
        return 0;
    QByteArray out;
    static const QRegularExpression re(QStringLiteral("listening [^\\s]*:(\\d+)"));
    for (int i = 0; i < 200; ++i) {
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput();
        const auto m = re.match(QString::fromLatin1(out));
        if (m.hasMatch())
            return quint16(m.captured(1).toUInt());
    }
    return 0;
}

// Station settings and company row (segment 10: no password prompt for sales).
inline bool prepareStation(zx::TDM &dm, const QString &cnpj)
{
    zx::StationSettings s;
    if (!s.setCodigo(1) || !s.setParcelar(true) || !s.setIdSeg("10") || !s.setIdMunic("1"))
        return false;
    if (!dm.criaTabelas() || !dm.registraEstacao())
        return false;
    zx::DbfTable &p = dm.CDSParamet;
    p.close();
    if (!p.open())
        return false;
    p.first();
    bool ok = true;
    if (p.eof())
        ok = p.append() && p.setAsString("CNPJ_FORNE", cnpj) && p.post();
    p.close();
    return ok;
}

// Rows of earlier days in the journal, answered and closed, as a station keeps them.
inline bool keepSales(zx::TDM &dm, int rows)
{
    zx::DbfTable &v = dm.CDSVenda;
    if (rows <= 0)
        return true;
    if (!v.openFresh())
        return false;
    v.setDurable(false); // a fixture: flushed with the first sale
    const QString day = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    bool ok = true;
    for (int i = 0; ok && i < rows; ++i) {
        ok = v.append() && v.setAsString(QStringLiteral("SITUA_VEND"), QStringLiteral("A"))
            && v.setAsString(QStringLiteral("AUTOR_VEND"), QString::number(900000000 + i).rightJustified(12, u'0'))
            && v.setAsString(QStringLiteral("CARTA_VEND"), QStringLiteral("6070001001"))
            && v.setAsString(QStringLiteral("DATA_VENDA"), day)
            && v.setAsString(QStringLiteral("VENCI_VEND"), day)
            && v.setAsString(QStringLiteral("HORA_VENDA"), QStringLiteral("10:00:00"))
            && v.setAsString(QStringLiteral("VALOR_VEND"), QStringLiteral("1,00"))
            && v.setAsInteger(QStringLiteral("PARCE_VEND"), 1) && v.post();
    }
    v.setDurable(true);
    return ok;
}

// The card page in the fake frame the tests use.
struct Station {
    zxtest::FakePageHost host;
    zx::MainState &state;
    zx::CardPage *page = nullptr;

    Station(zx::TDM &dm, const QString &cnpj) : host(dm), state(host.state())
    {
        state.stationCnpj = cnpj;
        state.segmentCode = 10;
        state.installmentsEnabled = true;
        state.startDate = QDate::currentDate();
        page = new zx::CardPage(host, &host);
    }

    // One sale through "&Validar"; true when authorized.
    bool sell(const QString &cardNumber, const QString &amount)
    {
        host.cardNumberField()->setText(cardNumber);
        page->edtValor()->setText(amount);
        page->BtnValidarClick(zx::PageId::Autorizar);
        return !page->ultimaAutorizacao().isEmpty() && page->ultimaAutorizacao() != "0";
    }
};

} // namespace salebench
