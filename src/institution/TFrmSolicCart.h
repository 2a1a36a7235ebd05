#pragma once
// "ZENTrix - Solicitação de cartões": the employees whose cards an institution asks
// for, typed in and checked row by row (PedidoCartoes), then sent with incCartoes.
#include "institution/CardRequest.h"

#include "common/widgets/TFrmFormPadrao.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace zx {

class Twc;

class TFrmSolicCart : public TFrmFormPadrao {
    Q_OBJECT
public:
    TFrmSolicCart(const QString &tipoInstituicao, const QString &cnpjInstituicao, Twc &wc,
                  QWidget *parent = nullptr);

    // "Empresa: " + name; the name is also the one the sending question names.
    void setEmpresa(const QString &nome);
    // The five fields, as a caller fills them before showing the form.
    void preencheCampos(const EntradaPedido &e);
    void insereLinha(const QString &matricula, const QString &cpf, const Money &limite,
                     const QString &dependente, const QString &nome);
    PedidoCartoes &pedido() { return m_pedido; }
    QTreeView *Lista() const { return m_lista; }

public slots:
    void btnInsListagemClick();
    void BtnEnviarClick();
    void BtnFecharClick();
    void edtNomUsCadExit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    QLineEdit *campo(CampoPedido c) const;

    Twc &m_wc;
    QString m_tipo;
    QString m_empresa;
    PedidoCartoes m_pedido;
    bool m_mostrado = false;

    QLabel *m_lblEmpresa;
    QLineEdit *m_edtMatricCad, *m_edtCPFCad, *m_edtNomUsCad, *m_edtDepCad, *m_edtLimitCad;
    QPushButton *m_btnInsListagem, *m_btnEnviar, *m_btnFechar;
    QTreeView *m_lista;
};

} // namespace zx
