#include "app/results/this_machine.h"

#include <sys/utsname.h>

#include <QByteArray>
#include <QMessageAuthenticationCode>

#include "app/format/printable_text.h"
#include "platform/machine_identity.h"
#include "platform/memory_status.h"
#include "platform/processor_description.h"
#include "platform/processors.h"

std::string MachineIdHash(std::string_view machineId) {
    const QByteArray key(machineId.data(), qsizetype(machineId.size()));
    const QByteArray mac = QMessageAuthenticationCode::hash(
        QByteArrayLiteral("kestrovia result history"), key, QCryptographicHash::Sha256);
    return mac.toHex().left(history::kMachineIdLength).toStdString();
}

history::Machine ThisMachine() {
    history::Machine machine;
    // The names as the system gives them are bytes; made UTF-8 here, once, so that the stored run,
    // its JSON, its listing and its metrics labels all carry the same text (a label that is not
    // UTF-8 makes node_exporter drop every sample of the file).
    if (const auto key = platform::OpenProcessorDescription())
        machine.processorName = WellFormedUtf8(key->ReadString("ProcessorNameString"));
    machine.logicalProcessors = int(platform::SystemProcessorCount());
    machine.physicalMemory = platform::GlobalMemoryStatus().totalPhys.value_or(0);
    utsname names{};
    if (uname(&names) == 0) machine.kernelRelease = names.release;
    machine.hostName = WellFormedUtf8(platform::HostName());
    if (const auto id = platform::ReadMachineId()) machine.machineId = MachineIdHash(*id);
    return machine;
}
