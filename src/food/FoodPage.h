#pragma once
// The food-card tab "Cartão Alimen&tação" of the employer's area: the last invoice of
// a type-"3" or "4" institution with its collaborators' credits, the choice of another
// invoice (TFrmExibFood), and the credit release of type-"4" institutions. The local
// copies live in FAT_ALIM / ITEM_ALIM (FaturasLocais).
#include "food/OrdemTexto.h"
#include "pagekit/PageHost.h"
#include "service/protocol/TRegist.h"

#include <QObject>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace zx {

class RadioGroup;

class FoodPage : public QObject {
    Q_OBJECT
public:
    explicit FoodPage(PageHost &host, QObject *parent = nullptr);

    QWidget *widget() const { return m_page; }

    // The state code's index in the radio group: "P" 0, "A" 1, "B" 2 (-1 otherwise).
    static int indiceSituacao(const QString &codigo);

    // The operations of the tab.
    void abreAba();
    void gravCabFood(const QString &dthor, const QString &situacao, const QString &chave,
        bool manterTela);
    void exibItFood();
    QString getItFood(const QString &chave, const QString &tipo);
    struct Situacao {
        QString codigo, nossoNumero, banco;
    };
    Situacao atuSitFood();
    void selFatFood();

public slots:
    void BtnAutCredClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString tipo() const { return m_host.state().institutionType; }
    QString chaveExibida() const;
    void limpaTela();
    void preencheLista();

    PageHost &m_host;
    QWidget *m_page = nullptr;
    QLineEdit *m_chave = nullptr;
    QLineEdit *m_data = nullptr;
    RadioGroup *m_situacao = nullptr;
    QTreeWidget *m_lista = nullptr;
    QPushButton *m_consultar = nullptr;
    QPushButton *m_autCred = nullptr;
    QPushButton *m_boletoNfe = nullptr;
    QList<QStringList> m_linhas; // CPF (formatted), name, credit
    food::OrdemColuna m_ordem;
    QString m_cnpjCarregado; // the institution whose invoice is shown
};

} // namespace zx
