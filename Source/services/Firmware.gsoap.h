// Declarations of the firmware service for soapcpp2, which generates the fw:: proxy and
// serializers from them at build time. Not compiled as C++.
//
// RPC/encoded under the prefix "ns". The answer records carry no prefix, so soapcpp2 makes the
// ns:...Response wrappers itself with one child named "response".

//gsoap ns service name:      Firmware
//gsoap ns service style:     rpc
//gsoap ns service encoding:  encoded
//gsoap ns service namespace: urn:Firmware
//gsoap ns service location:  http://firmware.example.com/services/soap.php
//gsoap ns schema namespace:  urn:Firmware

#include <string>

struct GetCurrentFirmwarePreviewResponse {
    std::string description;
    std::string filename;
    int date;
    int size;
    std::string changeLog;
};

struct ConfigInfo {
    std::string manufacturer;
    std::string usbVendorId;
};

struct GetCurrentFirmwareResponse {
    std::string description;
    std::string filename;
    int date;
    std::string hash;
    std::string data;
    int size;
    struct ConfigInfo config;
};

int ns__GetCurrentFirmwarePreview(std::string productName, int productId, int oxChipType,
                                  std::string currFwVersion,
                                  struct GetCurrentFirmwarePreviewResponse &response);

int ns__GetCurrentFirmware(std::string productName, int productId, int oxChipType,
                           std::string currFwVersion, struct GetCurrentFirmwareResponse &response);
