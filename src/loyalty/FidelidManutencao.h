#pragma once
// The loyalty tab's first page "M&anutenção Básica do Cartão": find a loyalty card of
// the merchant's customers, show it in the current card panel, save or undo the
// customer's data, block, unblock, cancel, reprint, set the holder's password, and open
// the customer's registration card. The twins of the employee page's actions, with the
// loyalty card type "3"; the search differs only in its query (FidelidPesquisa).
#include "pagekit/PageHost.h"

#include <QObject>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zx {

class PainelCartao;
class RadioGroup;
struct DadosFuncionario;

class FidelidManutencao : public QObject {
    Q_OBJECT
public:
    explicit FidelidManutencao(PageHost &host, QObject *parent = nullptr);
    ~FidelidManutencao() override;

    QWidget *widget() const { return m_tab; }
    // Told the card and CPF digits after a search found a card (the report and tree
    // pages start from it).
    std::function<void(const QString &cartao, const QString &cpf)> aoMostrarCartao;
    // Whether the merchant has the CREDIT or DISCOUNT modality (asked when a new card
    // is generated).
    std::function<bool()> temModalidade;

    // Points the current card panel at this page's controls (showing the tab).
    void ligaPainel();

public slots:
    void rgTpPesqFidClick();
    void BtnListarFidClick();
    void edtDepFidChange();
    void btnSalvAltCadFidClick();
    void btnCancAltCadFidClick();
    void btnBloqTempFidClick();
    void btnDesbCartFidClick();
    void btnCancDefinFidClick();
    void BtnReimpCartaoFidClick();
    void BtnGerarSenhaFidClick();
    void BtnCadastFidClick();
    void BtnNovoCartaoClick();

private:
    void montaPagina();
    void habilitaAcoes(const QString &situacao);
    void desabilitaAcoes();
    void habilitaSalvar(bool sim);
    DadosFuncionario dadosAtuais() const;
    DadosFuncionario dadosLidos() const;
    void guardaLidos();
    bool mudaSituacao(const QString &status);
    // The CPF's digits, asked in an input box; empty when cancelled or invalid.
    QString pedeCpf() const;
    bool parceira() const;

    PageHost &m_host;
    PainelCartao &m_painel;
    bool m_pesquisando = false;

    QWidget *m_tab = nullptr;
    RadioGroup *m_rgTpPesq = nullptr;
    QLabel *m_lblArg = nullptr;
    QLineEdit *m_edtArgum = nullptr;
    QPushButton *m_btnListar = nullptr;
    QLineEdit *m_edtNomUs = nullptr, *m_edtDtNasc = nullptr, *m_edtCartao = nullptr,
              *m_edtCPF = nullptr, *m_edtDep = nullptr, *m_edtSald = nullptr,
              *m_edtLimit = nullptr, *m_edtSituac = nullptr, *m_edtTelefon = nullptr,
              *m_edtCel = nullptr;
    QPushButton *m_btnSalvar = nullptr, *m_btnCancelar = nullptr, *m_btnBloq = nullptr,
                *m_btnDesb = nullptr, *m_btnCancDefin = nullptr, *m_btnReimp = nullptr,
                *m_btnSenha = nullptr, *m_btnCadast = nullptr, *m_btnNovo = nullptr;
};

} // namespace zx
