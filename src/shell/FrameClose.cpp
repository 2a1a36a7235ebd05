// Shutdown (FormClose) and the reports the window offers the pages.
#include "shell/TFrmPrincipal.h"

#include "merchant/SaleJournal.h"

#include "shell/IntegrationFile.h"

#include "common/Messages.h"
#include "config/StationSettings.h"
#include "localstore/TDM.h"
#include "platform/Platform.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace zx {

// m_closed makes FormClose run once, even if more than one close event arrives. The base handler
// still sees every event.
void TFrmPrincipal::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    QMainWindow::closeEvent(event);
}

// Order matters here. The integration file is written first, while the return memo still holds
// this run's text. The saved choices and the sale cleanup come next, and the password-queue hook
// runs last.
void TFrmPrincipal::FormClose()
{
    // FormShow sets integrationResult to ' ', so a blank result means nothing was recorded during
    // the run, and the file reports "not authorised".
    if (m_state.integrationMode && m_state.integrationResult == QLatin1Char(' '))
        gravaIntegracao(integration::kNaoAutorizada);
    gravaEscolhas();
    limpezaVenda();
    m_hooks.run(CloseStep::PasswordQueue);
}

// These are the three values that leConfiguracao reads back into m_state on the next start.
void TFrmPrincipal::gravaEscolhas()
{
    StationSettings s;
    s.setTipPesq(m_state.employeeSearchKind);
    s.setTipPesq2(m_state.loyaltySearchKind);
    s.setOpcRelFc(m_state.employeeReportChoice);
}

void TFrmPrincipal::limpezaVenda()
{
    // A pending sale with a card is offered for reversal again; the journal is only
    // emptied when it is full and nothing in it is pending.
    const bool pendingWithCard = diario::primeiraPendenteComCartao(m_dm);
    // Returning here skips the journal cleanup, so the pending records stay in place for the
    // reversal step.
    if (pendingWithCard) {
        m_hooks.run(CloseStep::PendingSales);
        return;
    }
    // Only the Erro result produces a message; every other outcome of the cleanup is silent.
    if (m_dm.limpaVendaCheia() == TDM::LimpezaVenda::Erro)
        MsgErro(m_dm.ultimoErro());
}

void TFrmPrincipal::gravaIntegracao(const QString &firstLine)
{
    if (!m_state.integrationMode)
        return;
    if (m_state.integrationPath.trimmed().isEmpty()) {
        Platform::dialogs().message(kCaption,
            QStringLiteral("Caminho para integracao invalido. Configure o arquivo configura.ini"),
            MsgIcon::Error, MsgButton::Ok);
        return;
    }
    // An empty memo gives an empty list. Splitting an empty string would give one empty line
    // instead.
    const QStringList memo = m_memRetorno->toPlainText().isEmpty()
        ? QStringList()
        : m_memRetorno->toPlainText().split(QLatin1Char('\n'));
    if (!integration::write(m_state.integrationPath, integration::fileLines(firstLine, memo)))
        Platform::dialogs().message(kCaption,
            QStringLiteral("Não foi possível gravar o arquivo de integração ")
                + m_state.integrationPath,
            MsgIcon::Error, MsgButton::Ok);
}

// The status label always gets the text and the memo always gets two lines; the dialog appears
// only when showDialog is set.
void TFrmPrincipal::msgSemConexao(bool showDialog)
{
    const QString text = QStringLiteral(
        "Sem comunicação com o servidor ZENTrix! Verifique a conexão com a Internet...");
    m_lblStatus->setText(text);
    if (showDialog)
        Platform::dialogs().message(kCaption, text, MsgIcon::Error, MsgButton::Ok);
    m_memRetorno->appendPlainText(
        QStringLiteral("Status: Erro ao tentar conectar ao Servidor ZENTrix!!!"));
    m_memRetorno->appendPlainText(
        QStringLiteral("Verifique se esse computador está conectado à Internet."));
    // isVisibleTo(this) tests visibility inside this window, so focus is not sent to a card field
    // on a hidden page.
    if (m_edtNrCartao->isVisibleTo(this))
        m_edtNrCartao->setFocus();
}

} // namespace zx
