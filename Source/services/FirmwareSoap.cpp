/*
 * Fetches from the firmware service either a preview or the full current firmware for a product.
 * Each slot resets both records, makes one blocking call through callService and, only on a usable
 * answer, converts the generated record into its Qt record before emitting its signal. A failed
 * call or an unusable answer leaves both records empty and ends with error instead. Versions are
 * pulled out of file names by one pattern, and the vendor id is normalised.
 */
#include "FirmwareSoap.h"

#include "ServiceEndpoints.h"
#include "SoapErrorText.h"
#include "SoapWire.h"
#include "fwFirmwareProxy.h"

#include <QRegExp>

namespace {

// One letter or digit, an optional digit, then two and four digits behind dots or underscores:
// fw_f_10_0003.bin holds f_10_0003.
QString firstVersionIn(const QString &text)
{
    QRegExp pattern(QStringLiteral("[\\da-zA-Z]\\d?[\\._]\\d{2}[\\._]\\d{4}"), Qt::CaseSensitive,
                    QRegExp::RegExp);
    // Only the leftmost match is taken; indexIn gives -1 when nothing matches, which yields an
    // empty string.
    return pattern.indexIn(text) >= 0 ? pattern.cap(0) : QString();
}

} // namespace

FirmwareSoap::FirmwareSoap()
{
    reset();
}

FirmwarePreview FirmwareSoap::preview() const
{
    return m_preview;
}

FirmwareDetails FirmwareSoap::firmware() const
{
    return m_firmware;
}

void FirmwareSoap::reset()
{
    m_preview = FirmwarePreview();
    m_firmware = FirmwareDetails();
}

QString FirmwareSoap::soapErrorMessage(fw::FirmwareProxy &proxy, const char *context)
{
    return soapErrorText(context, proxy.soap->error, proxy.soap_fault_string(),
                         lmxSoapAnswerCut(proxy.soap));
}

bool FirmwareSoap::callService(const char *context,
                               const std::function<int(fw::FirmwareProxy &)> &call)
{
    fw::FirmwareProxy proxy;
    const QByteArray endpoint = ServiceEndpoints::firmware(); // outlives the call
    proxy.soap_endpoint = endpoint.constData();
    lmxSoapPrepareCall(proxy.soap);

    // The call's status code decides; its fault text is read from the proxy before destroy frees
    // it.
    if (call(proxy) != SOAP_OK) {
        const QString message = soapErrorMessage(proxy, context);
        emit error(message);
        proxy.destroy();
        return false;
    }
    // The answer is already copied into the caller's own record.
    proxy.destroy();
    return true;
}

void FirmwareSoap::getCurrentFirmwarePreview(QString productName, int productId, int oxChipType,
                                             QString currentFirmwareVersion)
{
    reset();
    fw::GetCurrentFirmwarePreviewResponse answer;
    // The lambda captures by reference, so answer is filled by the proxy and read after
    // callService returns.
    const bool answered = callService("getCurrentFirmwarePreview", [&](fw::FirmwareProxy &proxy) {
        return proxy.GetCurrentFirmwarePreview(
            productName.toUtf8().toStdString(), productId, oxChipType,
            currentFirmwareVersion.toUtf8().toStdString(), answer);
    });
    if (!answered) return;
    // A zero or negative size counts as no firmware for the product, even though the call itself
    // succeeded.
    if (answer.size <= 0) {
        reset();
        emit error(QStringLiteral("Could not find find firmware for this device."));
        return;
    }

    m_preview.description = QString::fromStdString(answer.description);
    // The file name is tried first and the description only when it yields nothing.
    QString version = firstVersionIn(QString::fromStdString(answer.filename));
    if (version.isEmpty()) version = firstVersionIn(m_preview.description);
    // Underscores become dots: f_10_0003 shows as f.10.0003; an empty version stays empty.
    m_preview.version = version.replace(QLatin1Char('_'), QLatin1Char('.'));
    m_preview.size = answer.size;
    m_preview.date = answer.date;
    m_preview.changeLog = QString::fromStdString(answer.changeLog);
    emit previewRetrieved();
}

void FirmwareSoap::getCurrentFirmware(QString productName, int productId, int oxChipType,
                                      QString currentfirmwareVersion)
{
    reset();
    fw::GetCurrentFirmwareResponse answer;
    const bool answered = callService("getCurrentFirmware", [&](fw::FirmwareProxy &proxy) {
        return proxy.GetCurrentFirmware(productName.toUtf8().toStdString(), productId, oxChipType,
                                        currentfirmwareVersion.toUtf8().toStdString(), answer);
    });
    if (!answered) return;
    // Empty data means nothing to install, so a successful call is still reported as a failure.
    if (answer.data.empty()) {
        reset();
        emit error(QStringLiteral("Failed to download firmware for this device."));
        return;
    }

    m_firmware.description = QString::fromStdString(answer.description);
    m_firmware.filename = QString::fromStdString(answer.filename);
    // Here the version comes from the file name alone and keeps its underscores, e.g. f_10_0003.
    m_firmware.version = firstVersionIn(m_firmware.filename);
    m_firmware.date = answer.date;
    m_firmware.hash = QString::fromStdString(answer.hash);
    m_firmware.data = QString::fromStdString(answer.data);
    m_firmware.size = answer.size;
    m_firmware.manufacturer = QString::fromStdString(answer.config.manufacturer);
    // Short ids are padded on the left with zeros and letters upper-cased: "4b1" becomes "04B1";
    // longer ids are kept whole, not cut.
    m_firmware.usbVendorId = QString::fromStdString(answer.config.usbVendorId)
                                 .rightJustified(4, QLatin1Char('0'))
                                 .toUpper();
    emit firmwareRetrieved();
}
