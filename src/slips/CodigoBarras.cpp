/*
 * Encodes a slip's digits as an interleaved 2 of 5 element pattern and paints that pattern into a
 * screen picture. The TBoleto overloads take the bar code from the slip's generated data.
 */
#include "slips/CodigoBarras.h"

#include "printing/BarPattern.h"
#include "slips/TBoleto.h"

#include <QPainter>

namespace zx {

namespace {
const char *const kDigitos[10]
    = { "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010" };
constexpr int kAltura = 50;
} // namespace

QString CodificarI25(const QString &codigo)
{
    for (QChar c : codigo)
        if (c < u'0' || c > u'9')
            return QStringLiteral("Erro");
    const QString digitos = codigo.size() % 2 ? QLatin1Char('0') + codigo : codigo;
    QString out = QStringLiteral("0000");
    // Each pair of digits gives ten elements: the first digit's entries are the bars and the
    // second's the spaces, taken in turn. So 44 digits give 4 + 220 + 3 = 227 characters, and an
    // empty code gives just "0000100".
    for (qsizetype i = 0; i + 1 < digitos.size(); i += 2) {
        const char *barras = kDigitos[digitos.at(i).digitValue()];
        const char *espacos = kDigitos[digitos.at(i + 1).digitValue()];
        for (int k = 0; k < 5; ++k) {
            out += QLatin1Char(barras[k]);
            out += QLatin1Char(espacos[k]);
        }
    }
    return out + QStringLiteral("100");
}

QString CodificarI25(const TBoleto &boleto)
{
    return CodificarI25(boleto.DadosGerados().CodigoBarras);
}

QImage DesenharCodigoBarras(const QString &padrao)
{
    const int units = barPatternUnits(padrao);
    // A pattern that yields no units still gets a 100-pixel picture. The white fill is needed
    // because a new QImage holds undefined pixels.
    QImage img(units > 0 ? units : 100, kAltura, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paintBarPattern(p, QRectF(0, 0, img.width(), kAltura), padrao);
    return img;
}

QImage DesenharCodigoBarras(const TBoleto &boleto)
{
    return DesenharCodigoBarras(CodificarI25(boleto));
}

} // namespace zx
