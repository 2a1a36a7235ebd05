#pragma once
// A plain window that hosts pages as the main window does: every page id, the card
// bar, the reply memo, the status line and the routed keys. What the frame would do
// for the pages (no-connection report, integration file, colours) is recorded.
#include "pagekit/PageHost.h"

#include <QStringList>
#include <QWidget>
#include <map>
#include <memory>

class QHBoxLayout;
class QTabWidget;

namespace zxtest {

class FakePageHost : public QWidget, public zx::PageHost {
public:
    // wc: the service client the pages use (the program's one when null).
    explicit FakePageHost(zx::TDM &dm, zx::Twc *wc = nullptr);
    ~FakePageHost() override;

    zx::MainState &state() override { return m_state; }
    zx::ShellHooks &hooks() override { return m_hooks; }
    zx::KeyRouter &keys() override { return *m_keys; }
    zx::TDM &dm() override { return m_dm; }
    zx::Twc &wc() override;
    QWidget *frameWindow() override { return this; }
    QWidget *page(zx::PageId p) const override;
    void setPageContent(zx::PageId p, QWidget *content) override;
    void addNestedPage(zx::PageId parent, QWidget *page, const QString &caption) override;
    void activatePage(zx::PageId p) override;
    zx::PageId activeCardPage() const override;
    QLineEdit *cardNumberField() const override { return m_card; }
    QPushButton *validarButton() const override { return m_validar; }
    QPushButton *fecharButton() const override { return m_fechar; }
    void setValidarAction(std::function<void(zx::PageId)> action) override;
    void addCardBarButton(zx::PageId cardPage, QPushButton *button) override;
    QPlainTextEdit *memRetorno() const override { return m_memo; }
    QLabel *lblStatus() const override { return m_status; }
    void aplicaCores(bool ordinary) override { coresRede = ordinary; }
    void msgSemConexao(bool showDialog) override;
    void gravaIntegracao(const QString &firstLine) override { integracao << firstLine; }
    int tempoLimite() const override { return 60; }

    // What the pages asked of the frame.
    int semConexao = 0;
    QStringList integracao;
    bool coresRede = true;

private:
    zx::TDM &m_dm;
    zx::Twc *m_wc;
    zx::MainState m_state;
    zx::ShellHooks m_hooks;
    zx::KeyRouter *m_keys = nullptr;
    QTabWidget *m_pages = nullptr; // PageControl1
    QTabWidget *m_cardPages = nullptr; // the three card pages
    std::map<zx::PageId, QWidget *> m_page;
    QLineEdit *m_card = nullptr;
    QPushButton *m_validar = nullptr;
    QPushButton *m_fechar = nullptr;
    QHBoxLayout *m_bar = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QLabel *m_status = nullptr;
    std::function<void(zx::PageId)> m_validarAction;
};

} // namespace zxtest
