#pragma once
// Where Debian's gSOAP 2.8.124 runtime departs from the update services' wire format, the
// generated serializers and proxies are patched at build time (PatchGenerated.cmake) to call
// these functions instead. They serve both families, fw and app.

#include "SoapErrorText.h"

#include <stdsoap2.h>

#include <string>

// Writes <tag type>text</tag>. An empty text still gets its end tag (the runtime would write a
// self-closing element), and CR and LF go out as character references beside & < >.
int lmxSoapOutString(struct soap *soap, const char *tag, int id, const std::string &text,
                     const char *type);

// Takes the place of soap_recv_fault(soap, 0) once the answer element could not be read. A Body
// that holds neither the answer nor a Fault keeps the reader's code (3 for another element, 6
// for none) with the runtime's text, where the runtime would report the HTTP status or success.
int lmxSoapRecvFault(struct soap *soap);

// Takes the place of soap_recv_fault(soap, 1), the firmware proxies' test for a Fault before the
// answer element, and gives the Fault the code of its faultcode by lmxSoapFaultCode.
int lmxSoapCheckFault(struct soap *soap);

// The runtime tells the envelope's own faultcodes apart only when the answer binds the envelope
// namespace to the prefix SOAP-ENV; under any other prefix (soap:Server, env:Receiver) it reports
// them as a fault of the service's own (12). The faultcode it keeps is written with the prefix
// SOAP-ENV whenever it is in an envelope namespace, so that text decides: Server and Receiver
// give 2, Client and Sender 1, MustUnderstand 8, VersionMismatch 39. Returns the code.
int lmxSoapFaultCode(struct soap *soap);

// Takes the place of soap_closesock(soap) when the HTTP answer or the envelope could not be
// begun. An HTTP error status gets the status line as its fault string in place of the runtime's
// "HTTP Error"; the body stays the detail.
int lmxSoapRecvFailed(struct soap *soap);

// The most an update-service answer may hold. The answers are small records; without a bound
// the runtime takes up to 2 GB, and one long text in it would be copied twice more on its way to
// the pages.
constexpr ULONG64 lmxSoapMaxAnswerBytes = 16 * 1024 * 1024;

// The runtime settings of every update-service call: UTF-8 texts pass unchanged both ways;
// connecting, sending and each receive give up after 10 s, so that a service that never answers
// cannot hold the caller's dialog open; sending the request and reading the answer each give up
// after ServiceTransferLimit::seconds() in all, so that one that trickles cannot either; an
// answer over lmxSoapMaxAnswerBytes fails. The receiving socket is watched for how the answer
// ended (lmxSoapAnswerCut). The context hook, when one is set, runs first, and the watch then
// wraps the receiver it leaves, so that an answer it feeds is watched as a socket's is.
void lmxSoapPrepareCall(struct soap *soap);

// Whether the last call on a prepared context failed because its answer was cut: the runtime
// gives up on a silent service and on a closed connection alike with the code -1, or with the
// answer's HTTP status once its header had come (also when the body was empty), and no fault
// text that says which.
AnswerCut lmxSoapAnswerCut(struct soap *soap);

// For fuzz targets and tests: runs on every call's context in lmxSoapPrepareCall, where it may
// put a transport of its own in place of the sockets (the context's fopen, fsend, frecv and
// fclose); the answer watch then wraps its receiver as it wraps the socket's, so that answers
// take the program's path. Null, the program's setting, leaves the sockets. Set before a call
// starts.
using LmxSoapContextHook = void (*)(struct soap *soap);
void lmxSoapSetContextHook(LmxSoapContextHook hook);
