/*
 * Builds the setAjusFinFood request and sends it on kv3 through the Twc's operation with its own
 * wait text. kExcessao is handed to operacao as the result for a failed call.
 */
#include "food/FoodCalls.h"

#include "service/Twc.h"
#include "service/protocol/RecordList.h"

namespace zx::food {

QString ajFinFoodRequest(const QString &banco, const QString &nossoNumero, const QString &chave)
{
    QStringList campos { QStringLiteral("BANCO_BOLET"), QStringLiteral("NOSNR_BOLET") };
    QStringList valores { banco.trimmed(), nossoNumero.trimmed() };
    // A blank key adds no CHAVE_FOOD field, so the request then names only the bank and the slip
    // number.
    if (!chave.trimmed().isEmpty()) {
        campos << QStringLiteral("CHAVE_FOOD");
        valores << chave.trimmed();
    }
    return protocol::recordListText(campos, valores);
}

QString setAjFinFood(Twc &wc, const QString &banco, const QString &nossoNumero, const QString &chave)
{
    FormaOperacao forma;
    forma.aguarde = QStringLiteral("AGUARDE!!! Liberando os créditos...");
    return wc.operacao(forma, kExcessao, [&] {
        return wc
            .chama(QStringLiteral("kv3"), QStringLiteral("setAjusFinFood"),
                { ajFinFoodRequest(banco, nossoNumero, chave) })
            .toString();
    });
}

} // namespace zx::food
