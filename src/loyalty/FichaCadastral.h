#pragma once
// What the two registration cards ("Ficha Cadastral") share: the customer and the
// complementary record bound to the edits through their descriptors, loading a CPF,
// the referring customer look-up, and the sending (a known customer's change sets; a
// new customer's card request, complementary record and birth date). The merchant's
// card (TFrmCadFidelid) adds the credit data and the adhesion term; the partner
// organisation's (TFrmCadFidelidQOVA) is shorter. Each card builds its controls, then
// calls carrega().
#include "loyalty/TTQBClassBD.h"

#include "common/widgets/TFrmFormPadrao.h"
#include "service/protocol/TRegist.h"

#include <QHash>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zx {

class TDM;
class Twc;

class FichaCadastral : public TFrmFormPadrao {
    Q_OBJECT
public:
    QPushButton *BtnEnviarDados() const { return m_btnEnviarDados; }
    bool clienteExiste() const { return m_existe; }

public slots:
    void BtnEnviarDadosClick();
    void EdtCPFPAtrExit();

protected:
    FichaCadastral(const QString &cnpj, const QString &cpf, Twc &wc, TDM &dm, QWidget *parent);

    // ---- building the controls
    // An edit named `nome`, upper case unless told otherwise, with its mask when the
    // cards give it one; kept for the descriptors.
    QLineEdit *campo(const char *nome, bool maiusculas = true);
    QLineEdit *edit(const QString &nome) const { return m_edits.value(nome); }
    // The group "Cliente indicado por:" with EdtCPFPAtr, LblCNPJPatr and LBLNomPatr.
    QGroupBox *grupoPatrocinador();
    // BtnEnviarDados "Enviar os dados ao servidor ZENTrix".
    QPushButton *botaoEnviar();
    void setDescritores(fidelidade::TTQBClassBD funcionario, fidelidade::TTQBClassBD dadComp);
    // Loads the customer of the CPF (the cards call it once their controls exist).
    void carrega();

    // ---- what each card adds
    // After the row of a customer came back (credit data).
    virtual void aposCarga(const protocol::TRegist &) {}
    // Values that travel with the complementary record's change set, and with its insert.
    virtual QList<fidelidade::ValorExtra> extrasAlteracao() const { return {}; }
    virtual QList<fidelidade::ValorExtra> extrasInsercao() const = 0;
    // The credit checks before the required check; false stops the sending.
    virtual bool confereCredito() { return true; }
    // The web user's approval after the required check; false stops the sending.
    virtual bool aprovaUsuario() { return true; }
    // The new customer's card limit, "1.234,56".
    virtual QString limitePedido() const = 0;
    // After a successful sending.
    virtual void aposEnvio() {}

    // ---- helpers for the cards
    QString valor(const QString &controle) const;
    fidelidade::TTQBClassBD::Atuais atuais(const fidelidade::TTQBClassBD &d) const;
    void preenche(QLineEdit *e, const QString &valor);
    void erro(const QString &texto, QWidget *foco = nullptr);
    bool perguntaSim(const QString &texto);

    Twc &m_wc;
    TDM &m_dm;
    QString m_cnpj; // the station's, as given
    QString m_cpf; // digits
    fidelidade::TTQBClassBD m_funcionario, m_dadComp;
    bool m_existe = false;

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    // The referring customer by CPF (a known customer) or by card number (a new one):
    // false when nobody was found. "Nome: " + the name goes to LBLNomPatr.
    bool buscaPatrocinador(bool porCpf, QString &nome, QString &codigo);
    bool confereObrigatorios(const fidelidade::TTQBClassBD &d);
    bool executa(const QString &sql);
    bool enviaExistente(const QString &alterFunc, const QString &alterDad);
    bool enviaNovo();

    QHash<QString, QLineEdit *> m_edits;
    QLineEdit *m_edtCPFPAtr = nullptr;
    QLabel *m_lblCNPJPatr = nullptr, *m_lblNomPatr = nullptr;
    QPushButton *m_btnEnviarDados = nullptr;
    bool m_mostrado = false;
};

} // namespace zx
