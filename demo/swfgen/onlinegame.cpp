#include "onlinegame.h"

namespace swfgen {
namespace {

constexpr char kReport[] = "netReport";
constexpr int kHeartbeatMs = 1000;

// field.text = text
void ShowText(Avm1& code, const char* field, const std::string& text)
{
    code.Get({field}).Push({"text", text}).Do(Action::SetMember);
}

// field.text = label + path
void ShowValue(Avm1& code, const char* field, const std::string& label,
               const std::vector<std::string>& path)
{
    code.Get({field}).Push({"text", label}).Get(path).Do(Action::Add2).Do(Action::SetMember);
}

// variable = new className()
void New(Avm1& code, const char* variable, const char* className)
{
    code.Push({variable, 0, className}).Do(Action::NewObject).Do(Action::SetVariable);
}

// object.event = function (parameters) { body }
void Handle(Avm1& code, const char* object, const char* event, const Avm1& body,
            const std::vector<std::string>& parameters = {})
{
    code.Get({object}).Push({event}).Function(body, parameters).Do(Action::SetMember);
}

// netReport(event, ok)
void Report(Avm1& code, const char* event, int ok)
{
    code.Push({ok, event}).CallFunction(kReport, 2).Do(Action::Pop);
}

// function (event, ok): a GET of the report address, relative, so it goes to the page's host.
// A new LoadVars each time, so that one report does not cut short another.
Avm1 ReportFunction()
{
    Avm1 body;
    New(body, "netReporter", "LoadVars");
    body.Push({"/flash/report?page=online&event="}).Get({"event"}).Do(Action::Add2);
    body.Push({"&ok="}).Do(Action::Add2).Get({"ok"}).Do(Action::Add2);
    body.Call({"netReporter"}, "load", 1).Do(Action::Pop);
    return body;
}

// Every second: netBeat++; netSocket.send('<heartbeat n="' + netBeat + '"/>');
Avm1 Heartbeat()
{
    Avm1 body;
    body.Push({"netBeat"}).Get({"netBeat"}).Do(Action::Increment).Do(Action::SetVariable);
    body.Push({"<heartbeat n=\""}).Get({"netBeat"}).Do(Action::Add2);
    body.Push({"\"/>"}).Do(Action::Add2);
    body.Call({"netSocket"}, "send", 1).Do(Action::Pop);
    return body;
}

// netSocket.onConnect(success): once connected, the heartbeat starts.
Avm1 Connected()
{
    Avm1 body;
    const Avm1::Label connected = body.NewLabel(), done = body.NewLabel();
    body.Get({"success"}).BranchIfTrue(connected);
    ShowText(body, kStatusField, "网络：连接失败");
    Report(body, "socket", 0);
    body.Jump(done);
    body.Mark(connected);
    ShowText(body, kStatusField, "网络：已连接");
    Report(body, "socket", 1);
    body.Push({"netBeatTimer", kHeartbeatMs}).Function(Heartbeat());
    body.CallFunction("setInterval", 2).Do(Action::SetVariable);
    body.Mark(done);
    return body;
}

// netSocket.onData(src), which replaces the XML parsing: the answer is always
// <online players="P"/>, so P is what stands between the first two quotes.
Avm1 Received()
{
    Avm1 body;
    body.Get({kPlayersField}).Push({"text", "在线："});
    body.Push({"\""}).Call({"src"}, "split", 1).Push({1}).Do(Action::GetMember);
    body.Do(Action::Add2).Do(Action::SetMember);
    return body;
}

// netSocket.onClose: the server went away.
Avm1 Closed()
{
    Avm1 body;
    body.Get({"netBeatTimer"}).CallFunction("clearInterval", 1).Do(Action::Pop);
    ShowText(body, kStatusField, "网络：连接已断开");
    Report(body, "socket", 0);
    return body;
}

// netSocket = new XMLSocket(), with its handlers, connected to the configured server. A
// connect() refused at once never calls onConnect, so it is called here.
void Connect(Avm1& body)
{
    ShowText(body, kStatusField, "网络：正在连接");
    New(body, "netSocket", "XMLSocket");
    Handle(body, "netSocket", "onConnect", Connected(), {"success"});
    Handle(body, "netSocket", "onData", Received(), {"src"});
    Handle(body, "netSocket", "onClose", Closed());
    const Avm1::Label asked = body.NewLabel();
    body.Get({"netConfig", "socketPort"}).Do(Action::ToNumber).Get({"netConfig", "socketHost"});
    body.Call({"netSocket"}, "connect", 2).BranchIfTrue(asked);
    body.Push({0}).Call({"netSocket"}, "onConnect", 1).Do(Action::Pop);
    body.Mark(asked);
}

// netConfig.onLoad(success)
Avm1 ConfigLoaded()
{
    Avm1 body;
    const Avm1::Label loaded = body.NewLabel(), done = body.NewLabel();
    body.Get({"success"}).BranchIfTrue(loaded);
    ShowText(body, kStatusField, "网络：配置读取失败");
    Report(body, "config", 0);
    body.Jump(done);
    body.Mark(loaded);
    ShowValue(body, kServerField, "服务器：", {"netConfig", "server"});
    body.Push({"netScoreUrl"}).Get({"netConfig", "score"}).Do(Action::SetVariable);
    Report(body, "config", 1);
    Connect(body);
    body.Mark(done);
    return body;
}

// netScoreReply.onLoad(success): the answer is ok=1&best=B&count=C.
Avm1 ScoreAnswered()
{
    Avm1 body;
    const Avm1::Label failed = body.NewLabel(), done = body.NewLabel();
    body.Get({"success"}).Do(Action::Not).BranchIfTrue(failed);
    body.Get({"netScoreReply", "ok"}).Push({"1"}).Do(Action::Equals2).Do(Action::Not);
    body.BranchIfTrue(failed);
    ShowValue(body, kBestField, "最高：", {"netScoreReply", "best"});
    body.Get({"netScoreReported"}).BranchIfTrue(done);
    body.Push({"netScoreReported", 1}).Do(Action::SetVariable);
    Report(body, "score", 1);
    body.Jump(done);
    body.Mark(failed);
    ShowText(body, kStatusField, "网络：成绩提交失败");
    Report(body, "score", 0);
    body.Mark(done);
    return body;
}

} // namespace

void GoOnline(Avm1& script)
{
    const Avm1::Label offline = script.NewLabel();
    script.Get({"config"}).Do(Action::Not).BranchIfTrue(offline);
    ShowText(script, kStatusField, "网络：正在读取配置");
    script.Push({kReport}).Function(ReportFunction(), {"event", "ok"});
    script.Do(Action::SetVariable);
    // The handlers' state lives on the timeline, not in the handlers.
    for (const char* name :
         {"netReporter", "netSocket", "netBeat", "netBeatTimer", "netScoreUrl", "netScoreReported"})
        script.Push({name, 0}).Do(Action::SetVariable);
    New(script, "netScoreSender", "LoadVars");
    New(script, "netScoreReply", "LoadVars");
    Handle(script, "netScoreReply", "onLoad", ScoreAnswered(), {"success"});
    New(script, "netConfig", "LoadVars");
    Handle(script, "netConfig", "onLoad", ConfigLoaded(), {"success"});
    script.Get({"config"}).Call({"netConfig"}, "load", 1).Do(Action::Pop);
    script.Mark(offline);
}

// if (netScoreUrl) { netScoreSender.score = clicks;
//                    netScoreSender.sendAndLoad(netScoreUrl, netScoreReply, "POST"); }
void PostScore(Avm1& body, const char* clicks)
{
    const Avm1::Label offline = body.NewLabel();
    body.Get({"netScoreUrl"}).Do(Action::Not).BranchIfTrue(offline);
    body.Get({"netScoreSender"}).Push({"score"}).Get({clicks}).Do(Action::SetMember);
    body.Push({"POST"}).Get({"netScoreReply"}).Get({"netScoreUrl"});
    body.Call({"netScoreSender"}, "sendAndLoad", 3).Do(Action::Pop);
    body.Mark(offline);
}

} // namespace swfgen
