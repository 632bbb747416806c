/*
 * Starts a JSON object with its three identifying members, which stay first because Json keeps
 * insertion order.
 */
#include "app/format/json_document.h"

#include <string>

#include "app/program/version.h"

Json JsonDocument() {
    Json document = Json::Object();
    document.Add("schema", Json::Integer(kReportSchema));
    document.Add("version", Json::String(std::string(kProgramVersion)));
    document.Add("build", Json::Integer(kProgramBuild));
    return document;
}
