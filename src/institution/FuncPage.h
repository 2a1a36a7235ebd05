#pragma once
// The page "&Funcionários da Instituição" of an employer station, its first nested
// page "M&anutenção do Cartão": find an employee's card, show it in the current card
// panel, save or undo the employee's data, change the card's status, reprint, bring
// instalments forward, recompute the accumulated value and set the holder's password.
// The search is CardSearch, the change sets CardMaintenance, the kv3 operations
// CardMaintenanceCalls, the passwords PasswordRules and PasswordQueueSender.
#include "institution/CardSearch.h"
#include "pagekit/PageHost.h"

#include <QObject>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zx {

class PainelCartao;
struct DadosFuncionario;

class FuncPage : public QObject {
    Q_OBJECT
public:
    explicit FuncPage(PageHost &host, QObject *parent = nullptr);
    ~FuncPage() override;
    // The start-up and shutdown steps that resend the password changes still waiting;
    // joined once by the window, whether the page is built or not.
    static void registraPassos(PageHost &host);

    QWidget *tabSheet3() const { return m_tab; }

public slots:
    void tabFuncShow();
    void rgTpPesqClick();
    void edtArgumChange();
    void BtnListarClick();
    void edtDepCadChange();
    void btnSalvAltCadClick();
    void btnCancAltCadClick();
    void btnBloqTempClick();
    void btnDesbCartClick();
    void btnCancDefinClick();
    void BtnCancEDemitClick();
    void BtnReimpCartaoClick();
    void BtnSolAntecParcClick();
    void BtnGerarSenhaClick();
    void btnTermCancClick();
    void btnImpContClick();
    void BtnSolicCartClick();
    void ajustAcumCart();

public:
    // One status change of the card shown; true when the server reported success.
    bool mudaSituacao(const QString &status, const QString &tipoCartao, bool novoCartao,
                      bool demissao);
    void reenviaPendentes();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaPagina();
    void registraTeclas();
    void ligaPainel();
    void habilitaAcoes(const QString &situacao);
    void desabilitaAcoes();
    void habilitaSalvar(bool sim);
    DadosFuncionario dadosAtuais() const;
    DadosFuncionario dadosLidos() const;
    void guardaLidos();
    TipoPesquisa tipoPesquisa() const;
    void mostraCartao(const CartaoLido &c);
    // After a status change that reached the server (not a cancelled prompt or a
    // failed call), the cancellation term follows.
    void termoAposCancelar();
    Twc &wc() const { return m_host.wc(); }

    PageHost &m_host;
    PainelCartao &m_painel;
    bool m_pesquisando = false;

    QWidget *m_tab = nullptr;
    QGroupBox *m_rgTpPesq = nullptr;
    QButtonGroup *m_tpPesq = nullptr;
    QLabel *m_lblArgPesq = nullptr;
    QLineEdit *m_edtArgum = nullptr;
    QPushButton *m_btnListar = nullptr;
    QLineEdit *m_edtMatricCad = nullptr, *m_edtCPFCad = nullptr, *m_edtCartaoCad = nullptr,
              *m_edtDtNascCad = nullptr, *m_edtTelefonCad = nullptr, *m_edtNomUsCad = nullptr,
              *m_edtDepCad = nullptr, *m_edtSaldCad = nullptr, *m_edtAjudCustCad = nullptr,
              *m_edtLimitCad = nullptr, *m_edtSituacCad = nullptr;
    QGroupBox *m_rgSitColab = nullptr;
    QButtonGroup *m_sitColab = nullptr;
    QPushButton *m_btnSalvAltCad = nullptr, *m_btnCancAltCad = nullptr, *m_btnBloqTemp = nullptr,
                *m_btnDesbCart = nullptr, *m_btnCancEDemit = nullptr, *m_btnReimpCartao = nullptr,
                *m_btnSolAntecParc = nullptr, *m_btnCancDefin = nullptr, *m_btnGerarSenha = nullptr,
                *m_btnSolicCart = nullptr;
    // The cancellation term and the authorization print-out (hidden; reached by code).
    QPushButton *m_btnTermCanc = nullptr, *m_btnImpCont = nullptr;
};

} // namespace zx
