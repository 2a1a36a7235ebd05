#pragma once
// The HTML of the web statements: plain server-side pages in Portuguese with their
// own small style sheet (no outside assets, no script). Every value goes through
// html() on its way into a page.
#include "WebReport.h"
#include "WebSessions.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace zx::server {

struct WebField {
    QString name, value;
};

class WebPages {
public:
    explicit WebPages(QString root)
        : m_root(std::move(root))
    {
    }

    static QString html(const QString &v);

    QByteArray login(const QString &token, const QString &login, const QString &message) const;
    // A refusal or a missing page, with the way back.
    QByteArray message(const WebSession *session, const QString &title, const QString &text) const;
    // `choice` holds the form's values (compet, quinz, situa, escopo[, tipo]); with a
    // report the page shows it and offers its downloads.
    QByteArray merchant(const WebSession &s, const QList<WebField> &choice, const QString &period,
        const WebReport *report, const QString &error) const;
    QByteArray employer(const WebSession &s, const QList<WebField> &choice,
        const WebReport *report, const QString &error) const;

private:
    QByteArray frame(const WebSession *s, const QString &title, const QString &active,
        const QString &body) const;
    QString reportHtml(const WebReport &r, const QString &download,
        const QList<WebField> &choice) const;
    static QString radios(const QString &name, const QList<QPair<QString, QString>> &items,
        const QString &chosen);
    // The holder scope and the submit button that end both choice forms.
    static QString scopeAndSubmit(const QList<WebField> &choice);
    static QString errorBlock(const QString &error);

    QString m_root;
};

} // namespace zx::server
