#pragma once

#include <QObject>

// The test classes of the update-service clients; main runs each in turn.
QObject *newWireTests();
QObject *newFirmwareSoapTests();
QObject *newAppUpdateSoapTests();
QObject *newTimeOutTests();
