#include "serverconfig.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>

namespace {

template <typename Number> void readNumber(const QSettings &ini, const char *key, Number &value)
{
    if (ini.contains(QLatin1String(key)))
        value = Number(ini.value(QLatin1String(key)).toLongLong());
}

void readText(const QSettings &ini, const char *key, QString &value)
{
    if (ini.contains(QLatin1String(key)))
        value = ini.value(QLatin1String(key)).toString().trimmed();
}

} // namespace

bool ServerConfig::load(const QString &path, QString *error)
{
    if (!QFileInfo(path).isReadable()) {
        *error = QStringLiteral("cannot read configuration file %1").arg(path);
        return false;
    }
    QSettings ini(path, QSettings::IniFormat);
    readText(ini, "server/listen", listenAddress);
    readNumber(ini, "server/port", port);
    readText(ini, "server/public_url", publicUrl);
    readNumber(ini, "server/threads", threads);
    if (ini.contains(QStringLiteral("server/access_log")))
        accessLog = ini.value(QStringLiteral("server/access_log")).toBool();
    readText(ini, "tls/certificate", certificateFile);
    readText(ini, "tls/key", keyFile);
    readText(ini, "storage/folder", storageFolder);
    readText(ini, "storage/database", databaseUrl);
    readNumber(ini, "limits/upload_bytes", maxUploadBytes);
    readNumber(ini, "limits/ocr_bytes", maxOcrBytes);
    readNumber(ini, "limits/image_pixels", maxImagePixels);
    readNumber(ini, "limits/requests_per_minute_per_address", requestsPerMinutePerAddress);
    readNumber(ini, "limits/requests_per_minute_per_token", requestsPerMinutePerToken);
    readNumber(ini, "limits/last_files", lastFilesCount);
    readNumber(ini, "accounts/password_iterations", passwordIterations);
    readNumber(ini, "accounts/token_days", tokenDays);
    readNumber(ini, "accounts/code_minutes", codeMinutes);
    QString key;
    readText(ini, "ocr/key", key);
    ocrKey = key.toLatin1();
    readText(ini, "ocr/languages", ocrLanguages);
    readText(ini, "ocr/data", ocrDataFolder);
    if (ini.status() != QSettings::NoError) {
        *error = QStringLiteral("cannot parse configuration file %1").arg(path);
        return false;
    }
    // Relative paths count from the configuration file, not from wherever the server was started.
    const QString base = QFileInfo(path).absolutePath() + QLatin1Char('/');
    for (QString *file : {&certificateFile, &keyFile, &storageFolder})
        if (!file->isEmpty() && QFileInfo(*file).isRelative())
            *file = base + *file;
    return validate(error);
}

bool ServerConfig::validate(QString *error) const
{
    const QHostAddress address(listenAddress);
    if (address.isNull())
        *error = QStringLiteral("server/listen is not an IP address: %1").arg(listenAddress);
    else if (!usesTls() && !address.isLoopback())
        *error = QStringLiteral("plain HTTP is served on loopback only: set tls/certificate and "
                                "tls/key to listen on %1")
                     .arg(listenAddress);
    else if (usesTls() && keyFile.isEmpty())
        *error = QStringLiteral("tls/key is missing");
    else if (maxUploadBytes <= 0 || maxOcrBytes <= 0 || maxImagePixels <= 0)
        *error = QStringLiteral("limits must be positive");
    else if (passwordIterations < 10000)
        *error = QStringLiteral("accounts/password_iterations must be at least 10000");
    else if (ocrKey.size() < 16)
        *error = QStringLiteral("ocr/key must hold the OCR signing key the program was built with");
    else
        return true;
    return false;
}

QString ServerConfig::helpText()
{
    return QStringLiteral(R"(Usage: quorvel-server --config FILE
       quorvel-server --help

Serves the Quorvel program's accounts, uploads, file lists and OCR over HTTP/1.1.
Logs go to standard error. The configuration is an INI file:

[server]
listen = 127.0.0.1          ; plain HTTP only on a loopback address
port = 8080
public_url = https://files.example.org   ; start of the links handed out
threads = 0                 ; 0: one per core
access_log = true           ; a line per request on standard error
[tls]
certificate = cert.pem      ; certificate chain, PEM
key = key.pem
[storage]
folder = quorvel-data       ; uploaded files; relative to this file
database =                  ; empty: SQLite in the folder; or
                            ; postgresql://user:password@host:5432/quorvel
[limits]
upload_bytes = 209715200
ocr_bytes = 10485760
image_pixels = 50000000     ; larger pictures get no thumbnail
requests_per_minute_per_address = 600
requests_per_minute_per_token = 300
last_files = 100
[accounts]
password_iterations = 200000
token_days = 365
code_minutes = 10
[ocr]
key = ...                   ; the program's QUORVEL_OCR_KEY
languages = eng+deu+rus+ukr
data =                      ; Tesseract's data folder; empty: its default
)");
}
