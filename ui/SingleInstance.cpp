// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#ifndef Q_OS_WIN
#include "fs/FileSystem.h"
#include "fs/ProcessOwner.h"
#endif

SingleInstance::SingleInstance(QString serverId, QObject* parent)
    : QObject(parent), m_serverId(std::move(serverId)), m_dir(channelDir()) {}

SingleInstance::~SingleInstance() {
    if (m_server)
        m_server->close();
}

QString SingleInstance::channelDir() {
#ifdef Q_OS_WIN
    // Local servers are named pipes there, already scoped by the session.
    return QDir::tempPath();
#else
    FileSystem& fs = FileSystem::local();
    const auto ours = [](const Result<EntryStatus>& st) {
        return st && st->isFolder() && st->owner == ProcessOwner::user() && (st->mode & 077) == 0;
    };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const Result<std::unique_ptr<FolderHandle>> folder =
            fs.openFolder(QFile::encodeName(runtime), FolderUse::Walk);
        if (folder && ours((*folder)->status()))
            return runtime;
    }
    // A private folder of our own; refuse one that another user could have planted.
    const QByteArray name = "ordovin-" + QByteArray::number(ProcessOwner::user());
    Result<std::unique_ptr<FolderHandle>> temp = fs.openFolder(QFile::encodeName(QDir::tempPath()));
    if (!temp)
        return {};
    (void)(*temp)->makeFolder(name, 0700);
    if (!ours((*temp)->statusAt(name)))
        return {};
    return QDir::tempPath() + u'/' + QString::fromLatin1(name);
#endif
}

bool SingleInstance::instanceRunning(const QString& msg) {
    if (m_dir.isEmpty() || m_lock)
        return false;
    auto lock = std::make_unique<QLockFile>(m_dir + u'/' + m_serverId + QStringLiteral(".lock"));
    // An owner may run for days: only a dead owner makes the lock stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return false;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return false;
    // The owner lives; its channel opens once its window is shown, so retry a while.
    const QString path = m_dir + u'/' + m_serverId;
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QLocalSocket client;
        client.connectToServer(path);
        if (client.waitForConnected(500)) {
            client.write(msg.toUtf8() + '\n');
            client.waitForBytesWritten(1000);
            client.disconnectFromServer();
            if (client.state() != QLocalSocket::UnconnectedState)
                client.waitForDisconnected(1000);
            return true;
        }
        QThread::msleep(100);
    }
    return true;
}

bool SingleInstance::listen() {
    if (!m_lock || m_server)
        return m_server != nullptr;
    const QString path = m_dir + u'/' + m_serverId;
    // We hold the lock, so a socket file here is a leftover of a crashed owner.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    if (!m_server->listen(path)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}

void SingleInstance::onNewConnection() {
    while (QLocalSocket* s = m_server->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            if (!s->canReadLine())
                return;
            const QString text = QString::fromUtf8(s->readLine()).trimmed();
            s->disconnectFromServer();
            emit messageReceived(text);
        });
    }
}
