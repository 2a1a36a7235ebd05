#pragma once
// "Manutenção dos Arquivos DBFs": the network staff's console inside the station
// program. It works on the server's records of one company (the CNPJ it is created
// with): logins, instalments, the integration code, a new company's data, employee
// names and grace periods, authorization details, the institution's status and
// contract, the station's local company list and segment, the local tables, a payment
// receipt and the service-invoice batch and return files.
//
// Its statements carry the validated staff web user after the web identifier, so the
// server can tell the staff's changes from a station's.
#include "service/Twc.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace zx {

class RadioGroup;
class TDM;

class TfrmManBD : public QDialog {
    Q_OBJECT
public:
    TfrmManBD(TDM &dm, Twc &wc, const QString &empresa, QWidget *parent = nullptr);
    ~TfrmManBD() override;

    // The staff user whose credentials go with every statement (none in the invoice
    // integration run).
    void setUsuarioEquipe(const UsuarioWeb &usuario);
    // The station's company name (the receipt's payee when no card is shown).
    void setNomeEmpresa(const QString &nome) { m_nomeEmpresa = nome; }
    // The invoice integration run: its caption and the invoice page in front.
    void setIntegracao(bool on) { m_integracao = on; }
    // The receipt's payee: the name and CPF of the card shown in the main window.
    void setFavorecido(const QString &nome, const QString &cpf);
    QString empresa() const { return m_empresa; }

    // The invoice-company choice: the municipal registration, or empty when the
    // assistant was ended or cancelled.
    QString escolheEmpresaNF();

public slots:
    void btnAlterarClick();
    void btnAtualBDClick();
    void BtnImpReciboClick();
    void EdtBcoExit();
    void edtCNPJExit();
    void RGTpEmpresaClick();
    void BtnEnviarDadosClick();
    void btnAltCodAlgorClick();
    void BtnListarClick();
    void BtnAltLoginAtualClick();
    void BtnZerSenhaClick();
    void BtnAltParcelClick();
    void rgTpPesqClick();
    void edtArgumChange();
    void BtnExibNomeClick();
    void BtnAltNomAtualClick();
    void BtnInserCarencClick();
    void BtnDetAutorClick();
    void BtnManMultInstiClick();
    void BtnVerSituacClick();
    void btnConsContratClick();
    void btnAltContratoClick();
    void BtnGerTxtClick();
    void BtnEnvRetornoClick();
    void btnConsRPSPendClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaBaseDados(QWidget *page);
    void montaExtras(QWidget *page);
    void montaInternas(QWidget *page);
    void montaNotaFiscal(QWidget *page);
    void FormShow();

    // The id every statement goes with: the web identifier, and the staff user's
    // credentials when there is one.
    QString id() const;
    QString digitos() const; // the company's digits
    // A change: wait window, statement, wait window closed; true when done.
    bool enviaAlteracao(const QString &sql);
    bool confirma(const QString &pergunta);
    void sucesso(const QString &texto);
    void falha(const QString &texto);
    void recusa(const QString &texto);
    // The first value of a query's first row (empty without a row); nullopt when the
    // call failed or the server refused it (its message shown), so that no decision is
    // taken on a guess.
    std::optional<QString> valorUnico(const QString &sql);
    bool perguntaTexto(const QString &titulo, const QString &prompt, QString &valor);

    TDM &m_dm;
    Twc &m_wc;
    QString m_empresa;
    QString m_nomeEmpresa;
    std::optional<UsuarioWeb> m_equipe;
    bool m_integracao = false;
    bool m_mostrado = false;

    QTabWidget *m_paginas = nullptr;
    QWidget *m_pagNotaFiscal = nullptr;
    // Manutenção da Base de Dados
    QLineEdit *EdtArquivo, *EdtVlrRec, *EdtHistRec, *EdtNomRecib, *EdtCNPJRec;
    QPushButton *BtnAtualiz, *BtnImpRecibo;
    QTableWidget *DBGrid1;
    // Configurações Extras
    RadioGroup *RGSegmento, *RGTpEmpresa;
    QPushButton *btnAlterar, *btnAtualBD, *BtnEnviarDados, *btnAltCodAlgor;
    QLineEdit *edtRazao, *EdtFantasia, *edtCNPJ, *edtLograr, *edtNumer, *EdtBairro, *EdtCodMunc,
        *edtTelefone, *edtFax, *EdtCelular, *EdtEmail, *EdtBco, *EdtAgenc, *EdtConta,
        *edtCNPJRespo;
    QLabel *lblBanco;
    // Configurações Internas
    QTableWidget *ListaLogin;
    QPushButton *BtnListar, *BtnAltLoginAtual, *BtnZerSenha, *BtnAltParcel, *BtnExibNome,
        *BtnAltNomAtual, *BtnInserCarenc, *BtnDetAutor, *BtnManMultInsti, *BtnVerSituac,
        *btnAltContrato, *btnConsContrat;
    RadioGroup *rgTpPesq;
    QLabel *lblArgPesq, *LblStatus;
    QLineEdit *edtArgum, *edtNomUsCad, *edtCPFCad, *EdtCNPJInsti, *EdtCNPJDadAut,
        *EdtNrAutDadAut, *edtNrContrato;
    // Nota Fiscal Eletrônica
    QPushButton *BtnGerTxt, *BtnEnvRetorno, *btnConsRPSPend;
};

} // namespace zx
