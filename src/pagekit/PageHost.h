#pragma once
// The one thing a page gets from the main window. The frame (TFrmPrincipal) implements
// it; tests use FakePageHost (tests/support). A page is constructed with a PageHost&
// and reaches the frame, its state and its sequences only through it.
#include "pagekit/KeyRouter.h"
#include "pagekit/MainState.h"
#include "pagekit/PageId.h"
#include "pagekit/ShellHooks.h"

#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zx {

class TDM;
class Twc;

class PageHost {
public:
    virtual ~PageHost() = default;

    // ---- what every page reads or joins
    virtual MainState &state() = 0;
    virtual ShellHooks &hooks() = 0;
    virtual KeyRouter &keys() = 0;
    virtual TDM &dm() = 0;
    virtual Twc &wc() = 0;
    // The window itself ("&Fechar" and the end of an integration run close it).
    virtual QWidget *frameWindow() = 0;

    // ---- where pages go
    virtual QWidget *page(PageId p) const = 0;
    // Puts a page's content below what the frame already shows on it (the card bar on
    // the three card pages). The frame takes ownership.
    virtual void setPageContent(PageId p, QWidget *content) = 0;
    // Adds a page to the nested page control of tabFunc or of TabCartFidelid.
    virtual void addNestedPage(PageId parent, QWidget *page, const QString &caption) = 0;
    // Changes the page without the guard (the window's own moves).
    virtual void activatePage(PageId p) = 0;
    virtual PageId activeCardPage() const = 0; // Autorizar, Extorno or Saldo

    // ---- the card bar the three card pages share
    virtual QLineEdit *cardNumberField() const = 0;
    virtual QPushButton *validarButton() const = 0;
    virtual QPushButton *fecharButton() const = 0;
    // "&Validar" runs this with the active card page; disabled until it is set.
    virtual void setValidarAction(std::function<void(PageId)> action) = 0;
    // A button shown in the card bar before "&Fechar" while that card page is active.
    virtual void addCardBarButton(PageId cardPage, QPushButton *button) = 0;

    // ---- the running record: reply memo and status line
    virtual QPlainTextEdit *memRetorno() const = 0;
    virtual QLabel *lblStatus() const = 0;
    void setStatus(const QString &text);
    void addMemoLine(const QString &line);

    // ---- the frame's shared actions
    // Paints the status panels for ordinary (network) or loyalty work and hands the
    // colour to the service client's wait window.
    virtual void aplicaCores(bool ordinary) = 0;
    // The no-connection report: status line, memo lines and, when asked, the error box.
    virtual void msgSemConexao(bool showDialog) = 0;
    // Writes the integration file (integration mode only).
    virtual void gravaIntegracao(const QString &firstLine) = 0;
    // The station HTTP client's read time-out, in seconds (shown while a sale waits).
    virtual int tempoLimite() const = 0;
};

} // namespace zx
