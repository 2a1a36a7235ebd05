#pragma once
// "Relação de Instituições Conveniadas": the company picker of Ctrl+F5 (institutions,
// kind "1") and Ctrl+F6 (merchants, kind "2"). It shows the list kept in the program
// folder; "&Atualizar" fetches it again from the server.
#include "institution/CompanyList.h"

#include "common/widgets/TFrmFormPadrao.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zx {

class Twc;

class TfrmListInsti : public TFrmFormPadrao {
    Q_OBJECT
public:
    TfrmListInsti(const QString &tipoLista, const QString &cnpjEstacao, Twc &wc,
                  QWidget *parent = nullptr);

    // The chosen row after an OK; false when none is selected.
    bool escolhida(LinhaEmpresa &out) const;
    QString caminhoArquivo() const;
    QTreeWidget *Lista() const { return m_lista; }

public slots:
    void btnAtualizarClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    bool carrega();
    void mostra(const QString &selecionar);
    void ordenaPor(int coluna);
    void selecionaCnpj(const QString &cnpj);

    QString m_tipo;
    QString m_cnpjEstacao;
    Twc &m_wc;
    QList<LinhaEmpresa> m_linhas;
    int m_coluna = 1;
    bool m_crescente = true;
    QString m_prefixo;

    QTreeWidget *m_lista;
    QLabel *m_lblBuscar;
    QPushButton *m_btnOk, *m_btnCancelar, *m_btnAtualizar;
};

} // namespace zx
