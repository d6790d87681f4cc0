// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// The per-user single-instance channel. A lock file decides which start owns
// the channel; the owner listens on a socket in the user's private runtime
// folder, so other users can neither see nor reach it, and a socket left by a
// crashed instance never blocks the next start.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString serverId, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another instance owns the channel; it has then been sent msg.
    // False when this process now owns it (or no private folder could be had).
    bool instanceRunning(const QString& msg);

    // Opens the channel; only the owner does so.
    bool listen();

    // The user's private folder for the channel: $XDG_RUNTIME_DIR, else a
    // 0700 folder of the user's in the temporary folder. Empty when unsafe.
    static QString channelDir();

signals:
    void messageReceived(const QString& text);

private:
    void onNewConnection();

    QString m_serverId;
    QString m_dir;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
