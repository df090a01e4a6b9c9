/*
 * Sends the game's GET requests and routes their replies. A reply to the default callback is cut
 * out of the body, its code and id are read, and its row in the route table decides what runs: a
 * step before, the screen of the scene if that scene is current, and a step after. Codes other
 * than 200 go to the error table, which picks a warning dialog or a silent re-login. The singleton
 * also tracks the running re-login, so that one expired session does not start several, and keeps
 * the last reply for later reading.
 */
#include "game/core/server/HttpPost.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Scene.h"
#include "game/battle/campaign/CHeroSetingScene.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/battle/campaign/SysMenu.h"
#include "game/battle/result/COverScene.h"
#include "game/battle/scene/GameLayer.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/channel/Q360SDKController.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/title/GameHomeLayer.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "platform/ProtectedStorage.h"

// Runs during static initialisation. s_instance below has a constant initialiser, so it is already
// null by then and is not reset after getInstance has filled it.
HttpPost* g_pHttpPost = HttpPost::getInstance();

namespace {

HttpPost* s_instance = nullptr;

// A function-local static is built on first use, so the override can be set or read even while
// other files' globals are being initialised.
std::string& baseUrlOverride() {
    static std::string url;
    return url;
}

// A text handed out for the rest of the frame.
class FrameText : public engine::Ref {
public:
    explicit FrameText(std::string text) : value(std::move(text)) {}
    std::string value;
};

// The autorelease pool owns the holder, so the pointer is good only until the pool is drained; a
// caller that needs the text longer must copy it.
const char* keepForFrame(std::string text) {
    auto* holder = new FrameText(std::move(text));
    holder->autorelease();
    return holder->value.c_str();
}

// The body as text: up to its end or its first NUL byte.
void bodyText(engine::HttpResponse* response, const char*& begin, const char*& end) {
    const std::vector<char>& data = static_cast<const engine::HttpResponse*>(response)->getResponseData();
    static const char kEmpty[] = "";
    // data() of an empty vector may be null, so an empty body points at a static empty text and
    // both ends stay valid pointers.
    if (data.empty()) {
        begin = end = kEmpty;
        return;
    }
    begin = data.data();
    end = begin + data.size();
    if (const void* nul = std::memchr(begin, '\0', data.size())) end = static_cast<const char*>(nul);
}

// Channel logins are answered by reply 1401 or not at all; give up waiting
// after the HTTP client's own time-outs.
constexpr double kChannelReloginTimeout =
    (engine::HttpClient::kDefaultConnectTimeoutMs + engine::HttpClient::kDefaultReadTimeoutMs) / 1000.0;

// Query arguments whose values never reach a log line.
bool isSecretName(std::string name) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 have where char is signed.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.find("pwd") != std::string::npos || name.find("password") != std::string::npos ||
           name.find("token") != std::string::npos;
}

// Keeps the low 32 bits instead of clamping: 4294967301 (2^32 + 5) becomes 5, and 4294967295
// becomes -1.
int low32(long long value) { return static_cast<int>(static_cast<unsigned int>(value & 0xffffffffLL)); }

// Reads leading blanks, one sign and the digits up to the first other character: " 12ab" gives 12
// and "ab" gives 0. A number outside the range of int also gives 0, so 0 does not tell these cases
// apart.
int decimalPrefix(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so value cannot overflow. 2147483648 is let through because
        // with a minus sign it is INT_MIN; without one the range check below turns it into 0.
        if (value > static_cast<long long>(INT_MAX) + 1) return 0;
    }
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return 0;
    return static_cast<int>(value);
}

// A missing key gives an empty string, so callers cannot tell it from a member that is present but
// empty.
std::string stringMember(const Json::Value& object, const char* key) {
    std::string out;
    if (const Json::Value* value = JsonField::member(object, key)) JsonField::read(*value, out);
    return out;
}

// A missing key leaves out as it was, so a reply that carries just one currency does not clear the
// other.
void intMember(const Json::Value& object, const char* key, int& out) {
    if (const Json::Value* value = JsonField::member(object, key)) JsonField::read(*value, out);
}

struct ErrorEntry {
    int code;
    HttpPost::ErrorKind kind;
    const char* text;  // null: the default text
};

// decideError takes the first row with the code. A null text keeps the default message with the id
// and code, and a code without a row also keeps the kind an ErrorDecision starts with.
const ErrorEntry kErrorTable[] = {
    {400, HttpPost::ErrorKind::Relogin, nullptr},
    {401, HttpPost::ErrorKind::SilentRelogin, nullptr},
    {402, HttpPost::ErrorKind::Plain, "装备ID有误"},
    {403, HttpPost::ErrorKind::Plain, "刀币余额不足"},
    {409, HttpPost::ErrorKind::Relogin, "关卡信息有误"},
    {410, HttpPost::ErrorKind::Relogin, nullptr},
    {411, HttpPost::ErrorKind::Plain, "用户名或密码错误"},
    {412, HttpPost::ErrorKind::Plain, "用户资料不存在"},
    {413, HttpPost::ErrorKind::Plain, "账号长度不在 4-20 之间,不允许注册!"},
    {414, HttpPost::ErrorKind::Plain, "注册名已存在"},
    {427, HttpPost::ErrorKind::Plain, "元宝余额不足"},
    {433, HttpPost::ErrorKind::Plain, "待修改的昵称有重复"},
    {438, HttpPost::ErrorKind::Relogin, "主公行动值已为0"},
    {439, HttpPost::ErrorKind::Plain, "塔防战斗信息有误"},
    {446, HttpPost::ErrorKind::Plain, "背包已满，请先清理背包"},
    {447, HttpPost::ErrorKind::Plain, "武将等级不能超过主公等级三倍"},
    {452, HttpPost::ErrorKind::Plain, "当天使用次数已达上限"},
    {453, HttpPost::ErrorKind::Plain, "培养进行中"},
    {454, HttpPost::ErrorKind::Plain, "中止的培养类型不符"},
    {455, HttpPost::ErrorKind::Plain, "培养符不足"},
    {456, HttpPost::ErrorKind::Plain, "没有要加速的培养"},
    {457, HttpPost::ErrorKind::Plain, "今天剩余突飞次数已用完"},
    {500, HttpPost::ErrorKind::Relogin, nullptr},
};

// --- reply routing: the steps of the rows, the screens by scene id, the rows.
// The login steps (replies 3, 1001, 1401) are members; see the default handler.

// Reply 1: the server number, stored once the title has seen the reply.
void storeServerNumber(const HttpPost::Reply& reply) {
    const Json::Value* sn = JsonField::member(reply.root, "sn");
    // A number that is missing or not a string leaves the stored one in place.
    if (sn && sn->isString()) CConnectServer::sharedConnectServer()->setSN(sn->asString());
}

// Reply 99: the quick registration's account.
bool storeQuickRegistration(const HttpPost::Reply& reply) {
    // Runs before the title screen gets the reply, so the account can already be read there;
    // without "data" the false result also keeps the reply from the screen.
    const Json::Value* data = HttpPost::dataOrLog(reply.root, reply.id);
    if (!data) return false;
    CConnectServer::sharedConnectServer()->setRegisteredAccount(stringMember(*data, "userid"),
                                                                stringMember(*data, "pwd"));
    return true;
}

// Reply 4: the restore countdown.
bool storeRestoreTime(const HttpPost::Reply& reply) {
    // The row of reply 4 names no screen and no later step, so the true result has no further
    // effect even when "data" is missing.
    if (const Json::Value* data = HttpPost::dataOrLog(reply.root, reply.id)) intMember(*data, "blood", g_iSys_TDTime);
    return true;
}

// Reply 6: the user information, logged only.
bool logUserInfo(const HttpPost::Reply& reply) {
    if (const Json::Value* data = HttpPost::dataOrLog(reply.root, reply.id))
        engine::log("http userinfo, name: %s", stringMember(*data, "username").c_str());
    return true;
}

// Replies 23 and 24: the battle's enemy table and tower tables, only in the
// battle. The table is emptied whatever "data" holds, and the battle goes on
// with what there is.
bool storeEnemyTable(const HttpPost::Reply& reply) {
    DataModel* model = DataModel::getModel();
    // False ends the routing of this reply, so a table that arrives after the battle was left
    // changes nothing.
    if (model->getSceneId() != DataModel::kSceneBattle) return false;
    model->enemyTable = enemy_data();
    if (const Json::Value* data = HttpPost::dataOrLog(reply.root, reply.id)) model->enemyTable.decode(*data);
    return true;
}
bool storeTowerTables(const HttpPost::Reply& reply) {
    DataModel* model = DataModel::getModel();
    if (model->getSceneId() != DataModel::kSceneBattle) return false;
    // Reset first, because decoding keeps what a reply leaves out and levels from an earlier
    // battle could remain.
    model->towerTables = tower_data();
    if (const Json::Value* data = HttpPost::dataOrLog(reply.root, reply.id)) model->towerTables.decode(*data);
    return true;
}

// Replies 56 and 10005: both currencies; reply 1102: the ingots after a top-up.
bool storeCurrencies(const HttpPost::Reply& reply) {
    if (const Json::Value* data = HttpPost::dataOrLog(reply.root, reply.id)) {
        intMember(*data, "knife", g_iDaoBi);
        intMember(*data, "money", g_iYuanBao);
    }
    return true;
}
bool storeIngotTotal(const HttpPost::Reply& reply) {
    if (const Json::Value* data = HttpPost::dataOrLog(reply.root, reply.id))
        intMember(*data, "money_total", g_iYuanBao);
    return true;
}

// Reply 1402: the channel's payment order.
bool payThroughChannel(const HttpPost::Reply& reply) {
    if (const Json::Value* data = HttpPost::dataOrLog(reply.root, reply.id)) {
        Q360SDKController* channel = Q360SDKController::getInstance();
        // The member texts are temporaries that live until pay returns, so their pointers must not
        // be used after the call.
        channel->pay(stringMember(*data, "appuser_name").c_str(), stringMember(*data, "appuser_id").c_str(),
                     stringMember(*data, "appoderid").c_str(), stringMember(*data, "accesstoken").c_str(),
                     channel->getUserID());
    }
    return true;
}

// The screen registered in DataModel for each scene id a reply can be routed to.
template <class Screen, Screen* (DataModel::*registered)() const, void (Screen::*handler)(const char*)>
void deliver(const char* text) {
    // Screen, getter and handler are template arguments, so each screen gets a plain function of
    // one signature and fits the table below although types and handler names differ. With no
    // screen registered the text is dropped.
    if (Screen* screen = (DataModel::getModel()->*registered)()) (screen->*handler)(text);
}

struct SceneScreen {
    int sceneId;
    void (*deliver)(const char* text);
};

const SceneScreen kSceneScreens[] = {
    {DataModel::kSceneTitle, deliver<GameHomeLayer, &DataModel::getTitle, &GameHomeLayer::showRecv>},
    {DataModel::kSceneCityMap, deliver<SysMenu, &DataModel::getCityMap, &SysMenu::showRecv>},
    {DataModel::kSceneStageMenu, deliver<StageMenu, &DataModel::getStageMenu, &StageMenu::showRecv>},
    {DataModel::kSceneHeroLineup, deliver<CHeroSetingScene, &DataModel::getHeroSeting, &CHeroSetingScene::showRecv>},
    {DataModel::kSceneBattle, deliver<GameLayer, &DataModel::getBattle, &GameLayer::showRecv>},
    {DataModel::kSceneResult, deliver<COverScene, &DataModel::getOverScene, &COverScene::showRevc>},
};

// Null for a scene id without a row: parseMsg then delivers to no screen, and addReplyRoute
// refuses such an id unless it is kSceneNone.
const SceneScreen* sceneScreen(int sceneId) {
    for (const SceneScreen& entry : kSceneScreens)
        if (entry.sceneId == sceneId) return &entry;
    return nullptr;
}

}  // namespace

// The replies that reach parseMsg: {id, scene id, before, after}. A reply
// whose id has no row is logged and ignored.
const HttpPost::ReplyRoute HttpPost::kReplyRoutes[] = {
    // title screen: server number, registration, login, nickname
    {1, DataModel::kSceneTitle, nullptr, storeServerNumber},
    {2, DataModel::kSceneTitle, nullptr, nullptr},
    {3, DataModel::kSceneTitle, loginBefore, loginAfter},
    {1001, DataModel::kSceneTitle, loginBefore, loginAfter},
    {1401, DataModel::kSceneTitle, channelLoginBefore, channelLoginAfter},
    {97, DataModel::kSceneTitle, nullptr, nullptr},
    {98, DataModel::kSceneTitle, nullptr, nullptr},
    {99, DataModel::kSceneTitle, storeQuickRegistration, nullptr},
    {1004, DataModel::kSceneTitle, nullptr, nullptr},
    // player state only
    {4, DataModel::kSceneNone, storeRestoreTime, nullptr},
    {6, DataModel::kSceneNone, logUserInfo, nullptr},
    {56, DataModel::kSceneNone, storeCurrencies, nullptr},
    {10005, DataModel::kSceneNone, storeCurrencies, nullptr},
    {1102, DataModel::kSceneNone, storeIngotTotal, nullptr},
    {1402, DataModel::kSceneNone, payThroughChannel, nullptr},
    {33, DataModel::kSceneNone, nullptr, nullptr},
    {1002, DataModel::kSceneNone, nullptr, nullptr},
    // campaign: city map, stage menu, hero lineup
    {19, DataModel::kSceneCityMap, nullptr, nullptr},
    {20, DataModel::kSceneStageMenu, nullptr, nullptr},
    {21, DataModel::kSceneHeroLineup, nullptr, nullptr},
    {22, DataModel::kSceneHeroLineup, nullptr, nullptr},
    // battle: enemy table, tower tables, set-up and waves
    {23, DataModel::kSceneBattle, storeEnemyTable, nullptr},
    {24, DataModel::kSceneBattle, storeTowerTables, nullptr},
    {100, DataModel::kSceneBattle, nullptr, nullptr},
    // result screen
    {32, DataModel::kSceneResult, nullptr, nullptr},
    {50, DataModel::kSceneResult, nullptr, nullptr},
    {10001, DataModel::kSceneResult, nullptr, nullptr},
    {10002, DataModel::kSceneResult, nullptr, nullptr},
};

// --- singleton

HttpPost* HttpPost::getInstance() {
    if (!s_instance) {
        s_instance = new HttpPost();
        // Keeps the global in step when an instance is created anew after destroyInstance.
        g_pHttpPost = s_instance;
    }
    return s_instance;
}

void HttpPost::destroyInstance() {
    HttpPost* instance = s_instance;
    // Both pointers are cleared first, so a getInstance call during the teardown makes a new
    // object instead of returning the one being given up. The instance is released last, after the
    // client whose requests name it as callback target.
    s_instance = nullptr;
    g_pHttpPost = nullptr;
    engine::HttpClient::destroyInstance();
    if (instance) instance->release();
}

HttpPost::HttpPost() = default;

HttpPost::~HttpPost() = default;

// --- base URL

const char* HttpPost::defaultBaseUrl() { return g_bTestServer ? AT_TEST_SERVER_URL : AT_SERVER_URL; }

// Null or an empty text removes the override and brings back the default server.
void HttpPost::setBaseUrl(const char* url) { baseUrlOverride() = url ? url : ""; }

std::string HttpPost::getBaseUrl() {
    // The default is chosen at each call, so a change of g_bTestServer takes effect with the next
    // request.
    const std::string& url = baseUrlOverride();
    return url.empty() ? std::string(defaultBaseUrl()) : url;
}

// --- sending

int HttpPost::send(const char* path, engine::Ref* target, engine::SEL_HttpResponse selector, const char* tag) {
    if (!path) {
        engine::log("http send: no path");
        return 0;
    }
    char url[kPathBufferSize];
    // Base URL and path share a buffer of the size sendPath uses for the path alone, so a path
    // that fitted there can still be refused here.
    const int length = std::snprintf(url, sizeof url, "%s%s", getBaseUrl().c_str(), path);
    if (length < 0 || static_cast<size_t>(length) >= sizeof url) {
        engine::log("http send: a request of %d bytes does not fit, not sent", length);
        return 0;
    }
    if (g_bTestVersion) engine::log("http send: %s", maskSecrets(url).c_str());

    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setTag(tag ? tag : "");
    // Both target and selector are needed; with either one missing the reply goes to
    // onRequestCompleted and from there through the route table.
    if (target && selector) {
        request->setResponseCallback(target, selector);
    } else {
        request->setResponseCallback(this, httpresponse_selector(HttpPost::onRequestCompleted));
    }
    const bool sent = engine::HttpClient::getInstance()->send(request);
    if (sent) {
        // reloginNow reads these two after LogIn: the count shows whether a request really went
        // out, and the pointer tells which one to wait for.
        m_lastSent = request;
        ++m_sendCount;
    }
    // Gives up the reference held since new, whether or not the client accepted the request.
    request->release();
    return sent ? 1 : 0;
}

void HttpPost::onRequestCompleted(engine::Node* /*node*/, engine::HttpResponse* response) {
    // Matched by the request object, not by reply id, so another reply that comes in meanwhile
    // does not end the wait.
    const bool answersRelogin = response && m_reloginRequest && response->getHttpRequest() == m_reloginRequest.get();
    // The re-login counts as under way until its reply has been handled, so a
    // 401 that answers it does not start another one.
    parseMsg(getResponseString(response));
    // Also reached when the request failed: parseMsg ignores the null text, and the next 401 may
    // start a new re-login.
    if (answersRelogin) m_reloginRequest.reset();
}

// --- reply readers

const char* HttpPost::getResponseString(engine::HttpResponse* response) {
    // The body is a row of tokens split by carets, where a run of carets counts as one. The first
    // token must be there but is dropped, and the second is the reply: '7^{"id":4}^x' gives
    // '{"id":4}'. A body with a single token gives null, and the reply text ends at the next
    // caret.
    if (!response) return nullptr;
    if (!response->isSucceed()) {
        engine::log("http response failed: %s", response->getErrorBuffer());
        return nullptr;
    }
    const char* p;
    const char* end;
    bodyText(response, p, end);
    auto skipCarets = [&] {
        while (p < end && *p == '^') ++p;
    };
    auto token = [&] {
        const char* start = p;
        while (p < end && *p != '^') ++p;
        return std::string(start, p);
    };
    skipCarets();
    std::string first = token();
    skipCarets();
    std::string second = token();
    if (first.empty() || second.empty()) {
        engine::log("http response without reply text");
        return nullptr;
    }
    return keepForFrame(std::move(second));
}

// The body without splitting at carets; unlike getResponseString, an empty body gives an empty
// text, and null stands for no response or a failed one.
const char* HttpPost::getResponseTxt(engine::HttpResponse* response) {
    if (!response) return nullptr;
    if (!response->isSucceed()) {
        engine::log("http response failed: %s", response->getErrorBuffer());
        return nullptr;
    }
    const char* begin;
    const char* end;
    bodyText(response, begin, end);
    return keepForFrame(std::string(begin, end));
}

const char* HttpPost::getResponseTag(engine::HttpResponse* response) {
    if (!response) return nullptr;
    return response->getTag();
}

int HttpPost::getResponseStatus(engine::HttpResponse* response) {
    // -1 marks a missing response.
    if (!response) return -1;
    return static_cast<int>(response->getResponseCode());
}

// Accepts numbers sent as text, "200" as well as 200. A string counts as read even without digits,
// so a code of "abc" becomes 0 and is handled as an error code.
bool HttpPost::readNumber(const Json::Value& value, int& out) {
    if (value.type() == Json::stringValue) {
        out = decimalPrefix(value.asString());
        return true;
    }
    return JsonField::read(value, out);
}

bool HttpPost::readEnvelope(const char* text, Json::Value& root, int& code, int& id) {
    if (!text) return false;
    // Everything is read into locals first; root, code and id change only after the checks have
    // passed, so a caller's values survive a dropped reply.
    Json::Value parsed;
    if (!JsonField::parse(text, text + std::strlen(text), parsed)) {
        engine::log("http reply dropped: not JSON");
        return false;
    }
    if (!parsed.isObject()) {
        engine::log("http reply dropped: not a JSON object");
        return false;
    }
    const Json::Value* codeValue = JsonField::member(parsed, "code");
    const Json::Value* idValue = JsonField::member(parsed, "id");
    int readCode = 0;
    int readId = 0;
    if (!codeValue || !idValue || !readNumber(*codeValue, readCode) || !readNumber(*idValue, readId)) {
        engine::log("http reply dropped: no code or id");
        return false;
    }
    // Swapping hands the tree over without copying it.
    root.swap(parsed);
    code = readCode;
    id = readId;
    return true;
}

// False covers both a dropped envelope and an error code, and the error has been processed by
// then, so the caller has nothing left to report.
bool HttpPost::readOkEnvelope(const char* text, Json::Value& root, int& id) {
    int code = 0;
    if (!readEnvelope(text, root, code, id)) return false;
    if (code != 200) {
        processError(id, code);
        return false;
    }
    return true;
}

bool HttpPost::readOkReply(const char* text, int expectedId, Json::Value& root) {
    int id = 0;
    // The code is checked before the id, so an error reply is processed even if its id is not the
    // expected one. On a wrong id root is already filled although the result is false.
    if (!readOkEnvelope(text, root, id)) return false;
    if (id != expectedId) {
        engine::log("http unexpected id: %d", id);
        return false;
    }
    return true;
}

// The result points into root and is valid only while root lives unchanged; a "data" that is not
// an object counts as missing.
const Json::Value* HttpPost::dataObject(const Json::Value& root) {
    const Json::Value* data = JsonField::member(root, "data");
    return data && data->isObject() ? data : nullptr;
}

// --- query texts

std::string HttpPost::encodeQueryValue(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        // Unsigned, so that c >> 4 is an index from 0 to 15 for bytes above 127 too. A space
        // (0x20) becomes %20 and an ampersand (0x26) %26; a UTF-8 character is encoded byte by
        // byte.
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '~';
        if (keep) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0f]);
        }
    }
    return out;
}

std::string HttpPost::encodeQueryValue(const char* value) { return encodeQueryValue(std::string(value ? value : "")); }

// Copies the query argument by argument and hides the values of secret names:
// "/?ac=reg&userpwd=abc" becomes "/?ac=reg&userpwd=******". The number of stars is fixed, so the
// length of the value does not show.
std::string HttpPost::maskSecrets(const std::string& url) {
    const size_t query = url.find('?');
    if (query == std::string::npos) return url;
    std::string out = url.substr(0, query + 1);
    size_t start = query + 1;
    for (;;) {
        const size_t amp = url.find('&', start);
        const std::string arg = url.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        const size_t eq = arg.find('=');
        // Without an equals sign eq is npos, and substr(0, eq) takes the whole argument as the
        // name.
        if (isSecretName(arg.substr(0, eq))) {
            out += arg.substr(0, eq) + "=******";
        } else {
            out += arg;
        }
        if (amp == std::string::npos) break;
        out.push_back('&');
        start = amp + 1;
    }
    return out;
}

// --- errors

HttpPost::ErrorDecision HttpPost::decideError(int id, int code) {
    ErrorDecision decision;
    char defaultText[64];
    // The longest text takes 38 bytes in UTF-8: 14 for the words and colon, 11 for each number and
    // 2 for the separator, so 64 is enough.
    std::snprintf(defaultText, sizeof defaultText, "网络异常: %d, %d", id, code);
    decision.text = defaultText;
    for (const ErrorEntry& entry : kErrorTable) {
        if (entry.code != code) continue;
        decision.kind = entry.kind;
        if (entry.text) decision.text = entry.text;
        break;
    }
    switch (decision.kind) {
    case ErrorKind::Plain:
        // Reply 4 opens no dialog whatever its code. Code 438 for id 20 gives a dialog with the
        // table's text and mode 1; for id 4 it gives none.
        decision.dialog = id != 4;
        decision.mode = 0;
        break;
    case ErrorKind::Relogin:
        decision.dialog = id != 4;
        decision.mode = 1;
        break;
    case ErrorKind::SilentRelogin:
    case ErrorKind::None: break;
    }
    // Text and mode have a meaning only with a dialog. The kind is left as found, because
    // processError still acts on SilentRelogin.
    if (!decision.dialog) {
        decision.text.clear();
        decision.mode = 0;
    }
    return decision;
}

void HttpPost::processError(int id, int code) {
    engine::log("err code: %d, %d in HttpPost::processError", id, code);
    const ErrorDecision decision = decideError(id, code);
    if (decision.dialog) openWarning(decision.text, decision.mode);
    // Only the silent kind logs in from here; the Relogin kind just passes mode 1 to the dialog.
    if (decision.kind == ErrorKind::SilentRelogin) getInstance()->reloginNow();
}

// An account re-login is under way while its request is held, until onRequestCompleted drops it. A
// channel login has no request to watch, so its flag counts only until the time-out has passed.
bool HttpPost::isReloginInFlight() const {
    if (m_reloginRequest) return true;
    return m_channelRelogin && engine::Clock::now() - m_channelReloginAt < kChannelReloginTimeout;
}

void HttpPost::reloginNow() {
    if (isReloginInFlight()) {
        engine::log("http relogin already under way");
        return;
    }
    // Clears a channel wait that has run out, since the check above lets those through.
    m_channelRelogin = false;
    if (g_b360Version) {
        // Set before the channel is called, so that an answer given during the call can clear the
        // flag without it being set again afterwards.
        m_channelRelogin = true;
        m_channelReloginAt = engine::Clock::now();
        Q360SDKController::getInstance()->logInGame();
        return;
    }
    CConnectServer* server = CConnectServer::sharedConnectServer();
    // Copies, because LogIn assigns to the very strings these getters refer to.
    const std::string account = server->getTypedAccount();
    const std::string password = server->getTypedPassword();
    // The result of LogIn cannot tell whether a request was sent: in the PP build it returns 1
    // without sending. Only a changed count makes m_lastSent the request to wait for.
    const unsigned long before = m_sendCount;
    server->LogIn(account.c_str(), password.c_str());
    if (m_sendCount != before) m_reloginRequest = m_lastSent;
}

void HttpPost::resetSession() {
    m_reloginRequest.reset();
    m_channelRelogin = false;
    m_channelReloginAt = 0.0;
    // With the counters at zero, the next login of either kind saves the account again.
    m_loginSaves = 0;
    m_channelLoginSaves = 0;
}

// --- the default handler

const Json::Value* HttpPost::dataOrLog(const Json::Value& root, int id) {
    const Json::Value* data = dataObject(root);
    if (!data) engine::log("http reply without data, id: %d", id);
    return data;
}

// Brings the login data into the shared record first and then into the globals and the model.
// Since the record is reused, a member the reply leaves out passes on its value from the login
// before. False means no "data", and then nothing was changed.
bool HttpPost::applyLogin(const Json::Value& root, int id) {
    const Json::Value* data = dataOrLog(root, id);
    if (!data) return false;
    lodin_data& record = CConnectServer::sharedConnectServer()->loginRecord();
    record.decode(*data);
    setGlobalText(g_szUserID, record.usersn.c_str());
    setGlobalText(g_szPlayerName, record.username.c_str());
    g_iDaoBi = low32(record.knife);
    g_iShengWang = low32(record.sw);
    g_iYuanBao = low32(record.money);
    g_iPlayerLevel = low32(record.level);
    g_bConnectSuccesfull = true;
    DataModel* model = DataModel::getModel();
    model->vip = low32(record.vip);
    model->sweep_max = low32(record.sweep_max);
    model->sweep = low32(record.sweep);
    return true;
}

void HttpPost::saveAccount(int& counter) {
    // Only the first call for a counter since resetSession goes on. It is counted before the
    // storage is looked up, so a first call that finds no storage is not repeated by later logins.
    if (counter++ > 0) return;
    platform::ProtectedStorage* storage = platform::ProtectedStorage::get();
    if (!storage) return;
    CConnectServer* server = CConnectServer::sharedConnectServer();
    // Account and password are each ended by a semicolon: "abc" and "123" are written as
    // "abc;123;".
    storage->save("user.txt", server->getTypedAccount() + ";" + server->getTypedPassword() + ";");
}

// Replies 3 and 1001: the account login.
bool HttpPost::loginBefore(const Reply& reply) { return getInstance()->applyLogin(reply.root, reply.id); }
// Runs once the title screen has had its turn, and not at all when loginBefore found no "data".
void HttpPost::loginAfter(const Reply&) {
    HttpPost* post = getInstance();
    post->saveAccount(post->m_loginSaves);
}

// Reply 1401: the channel login.
bool HttpPost::channelLoginBefore(const Reply& reply) {
    HttpPost* post = getInstance();
    if (!post->applyLogin(reply.root, reply.id)) return false;
    // Ends the wait only after the login was applied; a reply without "data" leaves the flag to
    // its time-out.
    post->m_channelRelogin = false;
    // Must follow applyLogin, which fills g_szUserID.
    Q360SDKController::getInstance()->setUSerID(g_szUserID);
    engine::log("http channel login, usersn: %s", g_szUserID);
    return true;
}
void HttpPost::channelLoginAfter(const Reply&) {
    HttpPost* post = getInstance();
    post->saveAccount(post->m_channelLoginSaves);
}

// Looks through the fixed rows, then the added ones. A pointer to an added row is good only until
// rows are added or removed, so parseMsg copies the row before it runs anything.
const HttpPost::ReplyRoute* HttpPost::findReplyRoute(int id) const {
    for (const ReplyRoute& route : kReplyRoutes)
        if (route.id == id) return &route;
    for (const ReplyRoute& route : m_addedRoutes)
        if (route.id == id) return &route;
    return nullptr;
}

bool HttpPost::addReplyRoute(const ReplyRoute& route) {
    // One row per id, fixed or added; removeReplyRoute relies on this when it stops at the first
    // match.
    if (findReplyRoute(route.id)) {
        engine::log("http reply route for id %d already set", route.id);
        return false;
    }
    if (route.sceneId != DataModel::kSceneNone && !sceneScreen(route.sceneId)) {
        engine::log("http reply route for id %d: no screen for scene id %d", route.id, route.sceneId);
        return false;
    }
    m_addedRoutes.push_back(route);
    return true;
}

// Searches the added rows alone, so the id of a fixed row gives false and keeps its route.
bool HttpPost::removeReplyRoute(int id) {
    for (auto it = m_addedRoutes.begin(); it != m_addedRoutes.end(); ++it) {
        if (it->id != id) continue;
        m_addedRoutes.erase(it);
        // Returns at once, because erase has made the iterator invalid.
        return true;
    }
    return false;
}

std::vector<int> HttpPost::routedReplyIds() const {
    std::vector<int> ids;
    for (const ReplyRoute& route : kReplyRoutes) ids.push_back(route.id);
    for (const ReplyRoute& route : m_addedRoutes) ids.push_back(route.id);
    return ids;
}

void HttpPost::parseMsg(const char* text) {
    if (!text) return;
    int code = 0;
    int id = 0;
    if (!readCodeAndId(text, code, id)) return;
    // Only the steps read the parsed envelope: a reply that goes straight on
    // to its screen is parsed there, once (lastReply() parses it on demand).
    const ReplyRoute* found = code == 200 ? findReplyRoute(id) : nullptr;
    const bool stepless = found && !found->before && !found->after;
    Json::Value root;
    // Also taken for error codes and for ids without a row, so that the tree can be kept for
    // lastReply.
    if (!stepless) readEnvelope(text, root, code, id);
    if (code != 200) {
        keepReply(root, nullptr);
        processError(id, code);
        return;
    }

    if (found) {
        const ReplyRoute route = *found;  // a screen may add rows meanwhile
        const Reply reply{text, root, id};
        // A before step that gives false ends the routing: neither the screen nor the after step
        // sees the reply.
        if (!route.before || route.before(reply)) {
            const SceneScreen* screen = sceneScreen(route.sceneId);
            // The text reaches the screen only while its scene is the current one; the after step
            // runs either way, so a login is saved even if the title has been left.
            if (screen && DataModel::getModel()->getSceneId() == route.sceneId) screen->deliver(text);
            if (route.after) route.after(reply);
        }
    } else {
        engine::log("http unexpected id: %d", id);
    }
    // Comes last because the steps refer to root and keepReply swaps it away; until then lastReply
    // still gives the reply before this one.
    keepReply(root, stepless ? text : nullptr);
}

// The code and id of an envelope, with the checks and log lines of
// readEnvelope, without building the rest.
bool HttpPost::readCodeAndId(const char* text, int& code, int& id) {
    if (!text) return false;
    const char* end = text + std::strlen(text);
    Json::Value members[2];
    if (!JsonField::parseMembers(text, end, {{"code"}, {"id"}}, members)) {
        engine::log("http reply dropped: not JSON");
        return false;
    }
    const char* first = text;
    while (first < end && (*first == ' ' || *first == '\t' || *first == '\n' || *first == '\r')) ++first;
    // Other JSON, such as a list, gets past the parser too, so the first character after the
    // blanks decides. Reading at end is allowed, as the text's NUL stands there.
    if (*first != '{') {
        engine::log("http reply dropped: not a JSON object");
        return false;
    }
    // Writes straight into the caller's variables, so code may have changed although the result is
    // false; parseMsg then returns without using it.
    if (!readNumber(members[0], code) || !readNumber(members[1], id)) {
        engine::log("http reply dropped: no code or id");
        return false;
    }
    return true;
}

void HttpPost::keepReply(Json::Value& root, const char* unparsedText) {
    // The caller's root receives the previous reply in exchange. For an unparsed text the tree put
    // in is still empty, and m_replyParsed tells lastReply to build it from the text.
    m_reply.swap(root);
    m_replyParsed = unparsedText == nullptr;
    if (unparsedText) {
        m_replyText.assign(unparsedText);
    } else {
        m_replyText.clear();
    }
}

const Json::Value& HttpPost::lastReply() const {
    if (!m_replyParsed) {
        // Set before parsing, so a text is parsed at most once even if that fails. The flag, text
        // and tree change inside a const method because parsing is put off until someone asks for
        // the reply.
        m_replyParsed = true;
        JsonField::parse(m_replyText.data(), m_replyText.data() + m_replyText.size(), m_reply);
        m_replyText.clear();
    }
    return m_reply;
}

// --- the warning dialog

void HttpPost::openWarning(const std::string& text, int mode) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // showOn may give no menu, and then there is none to set the mode on.
    if (DDWarningMenu* menu = DDWarningMenu::showOn(running, text.c_str(), 50000, 550)) menu->setMode(mode);
}
