/*
 * Registers the Ctrl+F5 and Ctrl+F6 frame keys that open the company picker for institutions or
 * merchants, and copies a chosen row into the shared state, the data module and the service
 * client. troca first makes sure a company name is held, then runs the picker modally. Only an
 * accepted dialog with a chosen row reaches aplica.
 */
#include "institution/CompanySwitch.h"

#include "institution/CompanyName.h"
#include "institution/TfrmListInsti.h"

#include "common/core/TextHelpers.h"
#include "localstore/TDM.h"
#include "pagekit/PageHost.h"
#include "platform/Platform.h"
#include "service/Twc.h"

namespace zx {

TrocaEmpresa::TrocaEmpresa(PageHost &host, QObject *parent)
    : QObject(parent), m_host(host)
{
    setObjectName(QStringLiteral("TrocaEmpresa"));
    // Both handlers return true, so the key is consumed even when the picker is cancelled.
    m_host.keys().addFrame({{Qt::Key_F5, Qt::ControlModifier}}, [this](QKeyEvent &) {
        troca(QStringLiteral("1"));
        return true;
    });
    m_host.keys().addFrame({{Qt::Key_F6, Qt::ControlModifier}}, [this](QKeyEvent &) {
        troca(QStringLiteral("2"));
        return true;
    });
}

bool TrocaEmpresa::troca(const QString &tipoLista)
{
    empresaEstacao::nome(m_host);
    TfrmListInsti form(tipoLista, m_host.state().stationCnpj, m_host.wc(), m_host.frameWindow());
    LinhaEmpresa escolhida;
    if (Platform::dialogs().runModal(form) != QDialog::Accepted || !form.escolhida(escolhida))
        return false;
    aplica(escolhida, tipoLista);
    return true;
}

void TrocaEmpresa::aplica(const LinhaEmpresa &escolhida, const QString &tipoLista)
{
    MainState &s = m_host.state();
    Twc &wc = m_host.wc();
    // The station keeps CNPJs as digits (its SQL and its tables do), the list shows them
    // with punctuation.
    const QString cnpj = funcao::SoNumero(escolhida.cnpj);
    s.stationCnpj = cnpj;
    wc.cnpjEstac = cnpj;
    s.companyName = escolhida.descricao;
    m_host.dm().nomeEmpresa = escolhida.descricao;
    wc.nomeEstab = escolhida.descricao;
    // Merchants carry no type, so choosing a merchant leaves the institution type as it was.
    if (tipoLista == u"1")
        s.institutionType = escolhida.tipo;
    // The pages follow the state: limit, allowance and situation fields by the type.
    s.notifyChanged();
    Platform::desktop().setClipboardText(wc.cnpjEstac);
}

} // namespace zx
