// The frame's own keys (FormKeyDown): Esc, Enter/Down and Up move on, the Ctrl+Shift
// utilities. They sit last in the routed table, so a page or control that claims one of
// these keys for itself gets it first.
#include "shell/TFrmPrincipal.h"

#include "pagekit/WebAddresses.h"

#include "common/Messages.h"
#include "common/widgets/FocusChain.h"
#include "localstore/TDM.h"
#include "platform/Platform.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QUrl>
#include <QUrlQuery>

namespace zx {

namespace {
// Both Ctrl and Shift must be held.
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

void informa(const QString &texto)
{
    Platform::dialogs().message(kCaption, texto, MsgIcon::Information, MsgButton::Ok);
}
} // namespace

// Lists and trees keep their arrows and Enter.
bool TFrmPrincipal::listaComFoco() const
{
    // Any item view counts, whether list, tree or table, because the test is the common base
    // class.
    return qobject_cast<QAbstractItemView *>(QApplication::focusWidget()) != nullptr;
}

// Each handler returns true when it consumes the key. Returning false lets the key go on to
// whoever else handles it.
void TFrmPrincipal::registraTeclas()
{
    KeyRouter &k = *m_keys;
    // close() triggers closeEvent, which runs FormClose.
    k.addFrame({{Qt::Key_Escape}}, [this](QKeyEvent &) {
        close();
        return true;
    });
    // Builds one handler per direction, so the same focus logic serves both the forward and the
    // backward keys.
    const auto move = [this](bool forward) {
        return [this, forward](QKeyEvent &) {
            // Returning false lets an item view keep its arrows and Enter.
            if (listaComFoco())
                return false;
            moveFocus(this, forward);
            return true;
        };
    };
    // The Shift combinations are separate entries that move forward just like the plain keys.
    k.addFrame({{Qt::Key_Return}, {Qt::Key_Enter}, {Qt::Key_Down}, {Qt::Key_Return, Qt::ShiftModifier},
                {Qt::Key_Enter, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}},
               move(true));
    k.addFrame({{Qt::Key_Up}, {Qt::Key_Up, Qt::ShiftModifier}}, move(false));
    k.addFrame({{Qt::Key_C, kCtrlShift}}, [this](QKeyEvent &) {
        imprimeContrato();
        return true;
    });
    // This key only shows a notice and does nothing else.
    k.addFrame({{Qt::Key_E, kCtrlShift}}, [](QKeyEvent &) {
        informa(QStringLiteral("Opção desabilitada!!!"));
        return true;
    });
    // These two keys show the data folder and the service page address.
    k.addFrame({{Qt::Key_M, kCtrlShift}}, [this](QKeyEvent &) {
        informa(m_dm.pastaDados());
        return true;
    });
    k.addFrame({{Qt::Key_U, kCtrlShift}}, [this](QKeyEvent &) {
        informa(m_state.servicePageUrl);
        return true;
    });
}

// The date prompt starts at today's date. Cancelling stops here. The typed text is trimmed but not
// checked before it goes into the query with the station CNPJ, and the fully encoded URL is opened
// on the desktop.
void TFrmPrincipal::imprimeContrato()
{
    QString inicio = Platform::clock().today().toString(QStringLiteral("dd/MM/yyyy"));
    if (!Platform::dialogs().input(QStringLiteral("Impressão do Contrato"),
            QStringLiteral("Informe o início do contrato"), inicio))
        return;
    QUrl url(web::kContractPage);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("CNPJ_FORNE"), m_state.stationCnpj);
    q.addQueryItem(QStringLiteral("DATA_CONTR"), inicio.trimmed());
    url.setQuery(q);
    Platform::desktop().openUrl(url.toString(QUrl::FullyEncoded));
}

} // namespace zx
