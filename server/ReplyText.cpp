/*
 * Strips '<', '>' and control characters other than tab from reply values, and builds error and
 * single-record replies from them.
 */
#include "ReplyText.h"

#include "service/protocol/RecordList.h"

#include <algorithm>

namespace zx::server {

QString replyValue(const QString &v)
{
    // Nearly every value has nothing to drop: it is handed back shared.
    const bool clean = std::none_of(v.cbegin(), v.cend(),
        [](QChar c) { return c == u'<' || c == u'>' || (c.unicode() < 0x20 && c != u'\t'); });
    if (clean)
        return v;
    QString out;
    out.reserve(v.size());
    for (QChar c : v) {
        if (c == u'<' || c == u'>' || (c.unicode() < 0x20 && c != u'\t'))
            continue;
        out += c;
    }
    return out;
}

QString errorReply(const QString &message)
{
    QString m = message;
    // The message's own bars become spaces so the closing '|' is the only one: "A|B\n" gives "ERRO
    // ENCONTRADO: MENSA_RETOR=A B|".
    m.replace(u'|', u' ');
    return QStringLiteral("ERRO ENCONTRADO: MENSA_RETOR=") + replyValue(m).simplified() + u'|';
}

QString recordReply(const ReplyRecord &fields)
{
    QStringList captions, cells;
    for (const auto &[name, value] : fields) {
        captions << name;
        cells << replyValue(value);
    }
    return protocol::recordListText(captions, cells);
}

} // namespace zx::server
