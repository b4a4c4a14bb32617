// Declarations of the application-update service for soapcpp2, which generates the app:: proxy
// and serializers from them at build time. Not compiled as C++.
//
// Document/literal under the prefix "ns1"; the answer wrappers must carry their own names.

//gsoap ns1 service name:      AppUpdate
//gsoap ns1 service style:     document
//gsoap ns1 service encoding:  literal
//gsoap ns1 service namespace: urn:AppUpdate
//gsoap ns1 service location:  http://updates.example.com/downloads/app_check_update.php
//gsoap ns1 schema namespace:  urn:AppUpdate

#include <string>

struct ReleaseDetails {
    bool available;
    std::string fileName;
    int fileSize;
    std::string fileType;
    std::string fileMd5Hash;
    std::string description;
    std::string versionString;
    int versionIndex;
    std::string url;
    int uploadTimestamp;
    std::string changeLog;
};

struct AppUpdateInfo {
    int versionIndex;
    struct ReleaseDetails currentApp;
    struct ReleaseDetails currentUserManual;
};

int ns1__GetAppUpdateInfo(int appId, std::string versionString, struct AppUpdateInfo &response);

int ns1__GetCurrentRelease(int appId, struct ReleaseDetails &releaseDetails);

int ns1__GetVersionIndex(int appId, std::string versionString, int &versionIndex);
