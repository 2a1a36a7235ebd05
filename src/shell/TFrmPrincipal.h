#pragma once
// The main window: a thin frame that owns the page control with every page of the
// station, the main-window state, the start-up and shutdown sequences and the hot
// keys. The business pages are composed into it (see PageComposition.cpp) and reach
// it only through PageHost.
#include "pagekit/PageHost.h"

#include <QColor>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

namespace zx {

class ConfigPage;
class ConfigPageHooks;
class PageControl;
class StationHttpClient;
class TDM;
class Twc;

class TFrmPrincipal : public QMainWindow, public PageHost {
    Q_OBJECT
public:
    using Page = PageId;

    // Colours of the status panels: the Zentrix network and loyalty work.
    static inline const QColor kCorRede = QColor(0, 91, 0);
    static inline const QColor kCorFidelidade = QColor(0, 0, 255);

    // Builds the business pages into a new window (composePages for the program).
    using Composer = std::function<void(TFrmPrincipal &)>;

    // arguments: the program's command line with the program path first (the
    // station-path options already removed).
    TFrmPrincipal(TDM &dm, const QStringList &arguments, QWidget *parent = nullptr,
        const Composer &compose = defaultComposer());
    static Composer defaultComposer();
    ~TFrmPrincipal() override;

    // "ZENTrix (Versão: " + version + ")".
    static QString tituloJanela();

    // ---- PageHost
    MainState &state() override { return m_state; }
    const MainState &state() const { return m_state; }
    ShellHooks &hooks() override { return m_hooks; }
    KeyRouter &keys() override { return *m_keys; }
    TDM &dm() override { return m_dm; }
    Twc &wc() override;
    QWidget *frameWindow() override { return this; }
    QWidget *page(Page p) const override;
    void setPageContent(Page p, QWidget *content) override;
    void addNestedPage(Page parent, QWidget *page, const QString &caption) override;
    void activatePage(Page p) override;
    Page activeCardPage() const override; // Autorizar, Extorno or Saldo
    QLineEdit *cardNumberField() const override { return m_edtNrCartao; }
    QPushButton *validarButton() const override { return m_btnValidar; }
    QPushButton *fecharButton() const override { return m_btnFechar; }
    void setValidarAction(std::function<void(Page)> action) override;
    void addCardBarButton(Page cardPage, QPushButton *button) override;
    QPlainTextEdit *memRetorno() const override { return m_memRetorno; }
    QLabel *lblStatus() const override { return m_lblStatus; }
    void aplicaCores(bool ordinary) override;
    void msgSemConexao(bool showDialog) override;
    void gravaIntegracao(const QString &firstLine) override;
    int tempoLimite() const override;

    // ---- the frame's own
    // The station's plain HTTP client (legacy web pages), set up from kv.ini.
    StationHttpClient &httpClient() { return *m_http; }
    // The configuration page on tabConfig.
    ConfigPage &configPage() { return *m_config; }
    // The configuration page's server steps; the window keeps them.
    void setConfigHooks(std::unique_ptr<ConfigPageHooks> hooks);
    ConfigPageHooks *configHooks() const { return m_configHooks.get(); }
    PageControl *pageControl(int number) const; // 1 to 5
    // A page whose content is built the first time it is about to be shown (or when
    // something needs it earlier): the window starts without the pages nobody opens.
    void buildOnFirstShow(Page p, std::function<void()> build);
    // Builds the page's content now if it still waits for its first showing.
    void ensurePageBuilt(Page p);
    bool isPageVisible(Page p) const;
    QColor statusColour() const { return m_statusColour; }
    // The values the service client holds for this window (cnpjEstac, ...).
    const ServiceHandOver &serviceValues() const { return m_service; }

    // ---- operations offered to the pages
    // The company choice of an institution station (start-up, Ctrl+F5 reuse). False when
    // the list was closed without a choice (the window is then closing).
    bool escolheEmpresa();
    // "Alterar Tipo do Sistema": the wizard on the current kind; a new kind is stored
    // and the program ends after "Reinicie o aplicativo!!!".
    void btnAltTpSistClick();

    // True once the start-up sequence has run to its end.
    bool startupFinished() const { return m_startupDone; }

signals:
    void startupDone();

public slots:
    void FormShow();

protected:
    bool event(QEvent *e) override;
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    QWidget *buildCardTab();
    void buildCardBar();
    // The return panel's monospace font (Courier New, bold) is one more font to find
    // and load, for a panel that starts empty: it is set once the window has painted,
    // or as soon as the panel gets text, whichever comes first.
    void aplicaFonteRetorno();
    QWidget *newPage(Page p, const char *objectName, const QString &caption);
    // Builds a page about to be shown, and the current pages of the page controls on it.
    void preparePage(QWidget *page);

    // Start-up steps.
    void leConfiguracao();
    void aplicaTipoEstacao();
    void primeiraExecucao();
    void entregaValoresServico();
    void carregaPaginaConfig();
    void modoIntegracao();

    // Handlers of the page controls.
    bool PageControl1Changing() const;
    void PageControl1Change(QWidget *page);
    void PageControl2Change(QWidget *page);
    void PageControl3Change(QWidget *page);
    void TabUtilitShow();
    void tabCartaoShow();
    void tabConfigShow();
    void Image2Click();

    // The frame's own keys in the routed table (asked after the pages').
    void registraTeclas();
    bool listaComFoco() const;
    void FormClose();
    void gravaEscolhas();
    void limpezaVenda();
    void imprimeContrato();

    TDM &m_dm;
    QStringList m_args;
    MainState m_state;
    ShellHooks m_hooks;
    KeyRouter *m_keys = nullptr;
    bool m_showStarted = false;
    bool m_startupDone = false;
    bool m_closed = false;
    QColor m_statusColour = kCorRede;
    ServiceHandOver m_service;
    StationHttpClient *m_http = nullptr;
    ConfigPage *m_config = nullptr;
    std::unique_ptr<ConfigPageHooks> m_configHooks;

    PageControl *m_pc[6] = {};
    std::map<Page, QWidget *> m_pages;
    std::map<Page, QVBoxLayout *> m_pageLayouts;
    std::map<Page, QSpacerItem *> m_pageSpacers;
    std::map<Page, std::function<void()>> m_pageBuilders;

    QFrame *m_panel1 = nullptr; // status panel of the card pages
    QFrame *m_panel2 = nullptr; // header panel
    QLabel *m_lblSuporte = nullptr;
    QLabel *m_lblStatus = nullptr;
    QPlainTextEdit *m_memRetorno = nullptr;
    bool m_fonteRetornoPendente = true;
    QMetaObject::Connection m_retornoRecebeTexto;

    QWidget *m_cardBar = nullptr;
    QHBoxLayout *m_cardBarLayout = nullptr;
    QLabel *m_lblNrCartao = nullptr;
    QLineEdit *m_edtNrCartao = nullptr;
    QPushButton *m_btnValidar = nullptr;
    QPushButton *m_btnFechar = nullptr;
    std::function<void(Page)> m_validar;
    std::multimap<Page, QPushButton *> m_cardBarButtons;
};

} // namespace zx
