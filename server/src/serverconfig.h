#pragma once

// Everything the server is told: read once from one INI file at start.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ServerConfig
{
    QString listenAddress = QStringLiteral("127.0.0.1");
    quint16 port = 8080;
    // Scheme and host that links handed to clients start with; empty takes the request's Host.
    QString publicUrl;
    int threads = 0;       // 0: one per core
    bool accessLog = true; // a line per request on stderr

    QString certificateFile;
    QString keyFile;

    QString storageFolder = QStringLiteral("quorvel-data");
    // sqlite:///path/to/file.db or postgresql://user:password@host:port/database; empty keeps
    // an SQLite database inside the storage folder.
    QString databaseUrl;

    qint64 maxUploadBytes = 200LL * 1024 * 1024;
    qint64 maxOcrBytes = 10LL * 1024 * 1024;
    qint64 maxImagePixels = 50LL * 1000 * 1000;
    int requestsPerMinutePerAddress = 600;
    int requestsPerMinutePerToken = 300;
    int lastFilesCount = 100;

    int passwordIterations = 200000;
    int tokenDays = 365;
    int codeMinutes = 10;

    QByteArray ocrKey;
    QString ocrLanguages = QStringLiteral("eng+deu+rus+ukr");
    QString ocrDataFolder; // empty: Tesseract's own default

    bool usesTls() const { return !certificateFile.isEmpty(); }

    // Fills `error` and returns false when the file is unreadable or a value makes no sense.
    bool load(const QString &path, QString *error);
    bool validate(QString *error) const;

    static QString helpText();
};
