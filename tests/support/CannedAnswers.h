#pragma once
// Canned SOAP answers of the two services for the service double.

#include <QByteArray>

// Typed children of a firmware preview record: "Dock firmware", fw_f_10_0003.bin, 20240101,
// 524288 bytes, "Fixes".
extern const QByteArray previewChildren;

// A firmware answer: the wrapper (an element name, optionally followed by attributes) holding
// one `response` record.
QByteArray previewAnswer(const QByteArray &children = previewChildren,
                         const QByteArray &wrapper = "ns:GetCurrentFirmwarePreviewResponse",
                         const QByteArray &responseAttributes = {});

// The untyped children of a ReleaseDetails record, then `more`.
QByteArray release(const QByteArray &available, const QByteArray &fileName, const QByteArray &url,
                   const QByteArray &more = {});

// The children of an available release "Lumaris-3.1.0.0.dmg" of the given version index (the
// answers of appAnswer have the index 12), downloadable at url.
QByteArray releaseAt(int versionIndex, const QByteArray &url = "http://updates.example.com/l.dmg");

// A user manual's ReleaseDetails, available, named manual.pdf.
extern const QByteArray manual;

// An application-update answer: currentApp, then `more` inside `response`.
QByteArray appAnswer(const QByteArray &currentApp, const QByteArray &more = {},
                     const QByteArray &wrapper = "ns1:GetAppUpdateInfoResponse",
                     const QByteArray &appAttributes = {});

// An HTTP 200 answer holding a SOAP 1.2 envelope (prefix SOAP-ENV) around bodyContent.
QByteArray soap12(const QByteArray &bodyContent);
