/*
 * Turns an account's alert definitions into typed values and back, and finds one by its service
 * number. The file methods wrap the stream methods, which handle opt1 and the list marks and leave
 * each record to TorvixAlert. Values carry no field names, so saving and loading must keep the
 * same order.
 */
#include "model/TorvixAlerts.h"

#include "core/CompressedFile.h"
#include "core/FileFormatError.h"
#include "core/TypedValueFile.h"

namespace {

const QString recordVersion = QStringLiteral("v1");

} // namespace

int TorvixAlert::maxEverySeconds() const
{
    // Codes 1 to 5 run from a minute to three hours and any higher code means a day. Zero and
    // below, such as the -1 of an older record, mean no limit.
    switch (maxEvery) {
    case 1:
        return 60;
    case 2:
        return 300;
    case 3:
        return 900;
    case 4:
        return 3600;
    case 5:
        return 10800;
    default:
        return maxEvery > 0 ? 86400 : 0;
    }
}

void TorvixAlert::SaveToWriter(TypedValueWriter &writer) const
{
    writer.writeText(recordVersion);
    writer.writeInteger(ServiceID);
    writer.writeText(Name);
    writer.writeText(Message);
    writer.writeInteger(gotoPage);
    writer.writeText(Action);
    writer.writeText(Sound);
    writer.writeInteger(maxEvery);
}

void TorvixAlert::LoadFromReader(TypedValueReader &reader)
{
    // An older record starts with the integer ServiceID, so a text in first place marks a
    // versioned one. The text is read only then; otherwise the first value is left for ServiceID.
    const bool versioned = reader.nextValue() == TypedValueCode::ShortText;
    if (versioned && reader.readText() != recordVersion)
        throw FileFormatError("unsupported version");
    ServiceID = reader.readInteger();
    Name = reader.readText();
    Message = reader.readText();
    gotoPage = reader.readInteger();
    Action = reader.readText();
    Sound = reader.readText();
    maxEvery = versioned ? reader.readInteger() : -1;
}

TorvixAlert *TorvixAlerts::FindAlert(int serviceId) const
{
    for (const auto &alert : alerts) {
        if (alert->ServiceID == serviceId)
            return alert.get();
    }
    return nullptr;
}

void TorvixAlerts::SaveToWriter(TypedValueWriter &writer) const
{
    writer.writeInteger(opt1);
    writer.writeListStart();
    for (const auto &alert : alerts)
        alert->SaveToWriter(writer);
    writer.writeListEnd();
}

void TorvixAlerts::LoadFromReader(TypedValueReader &reader)
{
    opt1 = reader.readInteger();
    reader.readListStart();
    const qint64 most = honestRecords(reader);
    while (!reader.endOfList()) {
        if (qint64(alerts.size()) >= most)
            throw FileFormatError("Wrong file format");
        // The record joins the list only after it was read whole; one that throws halfway is freed
        // here.
        auto alert = std::make_unique<TorvixAlert>();
        alert->LoadFromReader(reader);
        alerts.push_back(std::move(alert));
    }
    reader.readListEnd();
}

void TorvixAlerts::SaveToFile(const QString &path) const
{
    TypedValueWriter writer;
    SaveToWriter(writer);
    SaveCompressedFile(path, writer.bytes());
}

void TorvixAlerts::LoadFromFile(const QString &path)
{
    LoadTypedValueFile(path, [this](TypedValueReader &reader) { LoadFromReader(reader); });
}
