#pragma once
// The bar code of a slip as interleaved 2 of 5: its pattern of narrow and wide
// elements, and a picture of it.
#include <QImage>
#include <QString>

namespace zx {

class TBoleto;

// "0" narrow, "1" wide; bars and spaces alternate from the start "0000" to the stop
// "100". An odd number of digits gets a leading zero; any non-digit gives "Erro".
QString CodificarI25(const QString &codigo);
QString CodificarI25(const TBoleto &boleto);

// A picture 50 pixels high, one pixel per narrow and three per wide element; for
// "Erro" a picture with that word at its top-left corner. For the screen: the printed
// slip draws the pattern at the printer's own resolution.
QImage DesenharCodigoBarras(const QString &padrao);
QImage DesenharCodigoBarras(const TBoleto &boleto);

} // namespace zx
