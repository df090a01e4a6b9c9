/*
 * Fills a folder with small stand-alone data for running the host. The SQL scripts and the guide
 * are constants in the code, the tower sheets are generated, and the battle files are copied from
 * a kit folder. DemoAssets::write() runs these steps in order and stops at the first one that
 * reports failure, with the reason in error; files written before that stay in place. Each step
 * replaces its old output, so the folder can be written again.
 */
#include "host/DemoAssets.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/base/FileUtils.h"

namespace {

bool writeDatabase(const std::string& path, const char* sql, std::string& error) {
    // The scripts use plain CREATE TABLE, which fails on a table that exists, so an old database
    // has to go first. The result is ignored because on a first run there is no file to remove.
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = "cannot create " + path;
        // SQLite usually hands back a handle even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    char* message = nullptr;
    // Runs the statements of the script one after the other and stops at the first error. There is
    // no surrounding transaction, so what ran before the error stays in the file.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The message may be null, and SQLite allocated it, so it is released with sqlite3_free()
        // after being copied into error.
        error = path + ": " + (message ? message : "sql error");
        sqlite3_free(message);
    }
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// t_login gets its columns but no row, so a new folder starts without a stored account.
const char kSettings[] =
    "CREATE TABLE t_sound (EffectMusic INTEGER, BgMusic INTEGER);"
    "INSERT INTO t_sound VALUES (1, 1);"
    "CREATE TABLE t_login (account TEXT, pwd TEXT);";

// The INSERT names no columns: a column added to progress needs one more value in the row, or the
// statement fails and write() stops.
const char kProgress[] =
    "CREATE TABLE progress (firstTD INTEGER, firstPK INTEGER, gameExplain INTEGER, fiirstBuilding INTEGER,"
    " firstSkill INTEGER, firstHeroSeting INTEGER, win INTEGER, fail INTEGER, towWin INTEGER,"
    " clickJiangling INTEGER, heroUpgrade INTEGER, selectItem INTEGER, itemUpgrade INTEGER, towTD INTEGER,"
    " gemMune INTEGER, HeroPK INTEGER, HeroTraining INTEGER, HeroPowerUp INTEGER, LevelReward INTEGER,"
    " LoginReward INTEGER, ThirdTD INTEGER, ThirdWin INTEGER, FourthTD INTEGER, FourthWin INTEGER);"
    "INSERT INTO progress VALUES (1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1);"
    "CREATE TABLE newEnemy (ID INTEGER, isNew INTEGER, name TEXT, description TEXT, detail1 TEXT, detail2 TEXT);"
    "INSERT INTO newEnemy VALUES (1, 1, '轻甲兵', '身披轻甲的步兵。', '生命: 低', '速度: 中');"
    "INSERT INTO newEnemy VALUES (2, 1, '弓手', '远处放箭的士兵。', '生命: 低', '速度: 快');";

const char kData[] =
    "CREATE TABLE t_skill (description TEXT, ID INTEGER, type INTEGER, name TEXT, icon TEXT, cooldown INTEGER);"
    "INSERT INTO t_skill VALUES ('火攻: 点燃一片敌军。', 1, 1, '火攻', 'icon_skill_1.png', 30);"
    "INSERT INTO t_skill VALUES ('空城: 敌军止步片刻。', 2, 1, '空城计', 'icon_skill_2.png', 45);"
    "CREATE TABLE t_consumable (ID INTEGER, name TEXT, description TEXT);"
    "INSERT INTO t_consumable VALUES (7652, '黄金宝箱', '需要黄金钥匙开启。');"
    "INSERT INTO t_consumable VALUES (7662, '扫荡令', '扫荡一次关卡。');"
    "CREATE TABLE t_gem (ID INTEGER, name TEXT, icon TEXT, description TEXT, Quality INTEGER, caption TEXT,"
    " bonus TEXT, note TEXT);"
    "INSERT INTO t_gem VALUES (16, '攻击宝石', 'icon_gem_161.png', '增加攻击。', 1, '攻击', '10', '');";

// The recursive query counts v from 2 to 28: the row 27 still passes v < 28 and yields 28. With
// the first row inserted by hand that makes 28 hints with IDs 1 to 28.
const char kHints[] =
    "CREATE TABLE Hints_Loading (HintsID INTEGER, Hint TEXT);"
    "INSERT INTO Hints_Loading VALUES (1, '升级箭塔可以攻击更远的敌人。');"
    "WITH RECURSIVE n(v) AS (SELECT 2 UNION ALL SELECT v + 1 FROM n WHERE v < 28)"
    " INSERT INTO Hints_Loading SELECT v, '主公，兵来将挡，水来土掩。' FROM n;";

const char kScales[] =
    "CREATE TABLE EnemyScale (Scale REAL);"
    "INSERT INTO EnemyScale VALUES (1.0);";

const char kHelp[] =
    "CREATE TABLE Help_List (name TEXT);"
    "INSERT INTO Help_List VALUES ('基础');"
    "INSERT INTO Help_List VALUES ('塔防');"
    "CREATE TABLE Help_0 (title TEXT, body TEXT);"
    "INSERT INTO Help_0 VALUES ('开始', '主公，先去战役。');"
    "CREATE TABLE Help_1 (title TEXT, body TEXT);"
    "INSERT INTO Help_1 VALUES ('建塔', '在空地上建造箭塔。');";

const char kIllustrations[] =
    "CREATE TABLE Enemy (ID INTEGER, name TEXT, icon TEXT, picture TEXT, ability TEXT, speed TEXT, hp TEXT,"
    " info TEXT);"
    "INSERT INTO Enemy VALUES (1, '轻甲兵', 'ETJ_1.png', 'EIO_1.png', '无', '中', '低', '身披轻甲的步兵。');"
    "INSERT INTO Enemy VALUES (2, '弓手', 'ETJ_2.png', 'EIO_2.png', '远射', '快', '低', '远处放箭的士兵。');"
    "CREATE TABLE Skill (ID INTEGER, name TEXT, icon TEXT, picture TEXT, info TEXT);"
    "INSERT INTO Skill VALUES (1, '火攻', 'KTJ_1.png', 'KIO_1.png', '点燃一片敌军。');"
    "INSERT INTO Skill VALUES (2, '空城计', 'KTJ_2.png', 'KIO_2.png', '敌军止步片刻。');";

// Numbers, flags, points and rectangles are all written as plist strings, such as
// {{400,260},{160,80}} for a rectangle. G44 carries just the type, text and icon, so it also
// serves as an entry without the optional keys of G1.
const char kGuide[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n"
    "  <key>G1</key>\n"
    "  <dict>\n"
    "    <key>num_type</key><string>2</string>\n"
    "    <key>str_info</key><string>主公，欢迎来到城池。</string>\n"
    "    <key>iconName</key><string>Icon_ZhuGong_Men.png</string>\n"
    "    <key>num_arrowDir</key><string>1</string>\n"
    "    <key>arr_rects</key><array><string>{{400,260},{160,80}}</string></array>\n"
    "    <key>dic_lable</key><dict><key>txt_str</key><string>点击这里</string>"
    "<key>pos_str</key><string>{480,400}</string></dict>\n"
    "    <key>bool_isMenu</key><string>1</string>\n"
    "  </dict>\n"
    "  <key>G44</key>\n"
    "  <dict>\n"
    "    <key>num_type</key><string>-1</string>\n"
    "    <key>str_info</key><string>主公，铁匠铺可以强化装备。</string>\n"
    "    <key>iconName</key><string>Icon_ZhuGong_Men.png</string>\n"
    "  </dict>\n"
    "</dict>\n"
    "</plist>\n";

// The battle of city 1, stage 1: its map, its stage file and the sprite
// sheets the battle, its towers, enemies and hero load.
bool copyBattleKit(const std::string& base, std::string& error) {
    namespace fs = std::filesystem;
    // The kit folder is fixed when the host is compiled and must still exist when the assets are
    // written.
    const fs::path kit(AT_DEMO_BATTLE_DIR);
    std::error_code ec;
    fs::copy_file(kit / "maps" / "map_1_1.tmx", base + "map_1_1.tmx", fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::copy_file(kit / "stage_1_1_1.csv", base + "stage_1_1_1.csv", fs::copy_options::overwrite_existing, ec);
    for (fs::directory_iterator it(kit / "sheets", ec), end; !ec && it != end; it.increment(ec)) {
        // The comparison is case sensitive and takes in the dot. Subfolders of sheets are not
        // searched, and the copies land directly in base under their own file names.
        const std::string ext = it->path().extension().string();
        if (ext != ".plist" && ext != ".png") continue;
        fs::copy_file(it->path(), base + it->path().filename().string(), fs::copy_options::overwrite_existing, ec);
    }
    if (ec) error = "cannot copy the demo battle from " + kit.string() + ": " + ec.message();
    return !ec;
}

// The arrow and poison towers' bodies, 64 x 64 on the shared frames picture,
// so that a tap on a built tower finds it and opens its upgrade ring.
bool writeTowerSheet(const std::string& path, const std::string& stem, std::string& error) {
    // Binary mode keeps the line ends as written on every platform, and trunc drops an older
    // sheet.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    // The stem ArrowTower_ gives the frames ArrowTower_1.png to ArrowTower_5.png. All five levels
    // share one rectangle, so they look alike.
    for (int level = 1; level <= 5; ++level) {
        out << "<key>" << stem << level << ".png</key>\n<dict>\n"
            << "<key>frame</key><string>{{0,0},{64,64}}</string>\n<key>offset</key><string>{0,0}</string>\n"
            << "<key>sourceColorRect</key><string>{{0,0},{64,64}}</string>\n"
            << "<key>sourceSize</key><string>{64,64}</string>\n<key>rotated</key><false/>\n</dict>\n";
    }
    // Format 2 goes with the key names used above (frame, offset, sourceColorRect, sourceSize,
    // rotated); change them together. The sheet only names frames.png and does not create it.
    out << "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n"
        << "<key>size</key><string>{128,64}</string>\n<key>textureFileName</key><string>frames.png</string>\n"
        << "</dict>\n</dict>\n</plist>\n";
    if (!out) error = "cannot write " + path;
    return static_cast<bool>(out);
}

}  // namespace

bool DemoAssets::write(const std::string& folder, std::string& error) {
    // The later paths are made by plain joining, so base needs its slash: "demo" becomes "demo/".
    // An empty folder stays empty, since adding a slash would turn it into the root of the file
    // system.
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    if (!engine::FileUtils::createDirectories(base, 0755)) {
        error = "cannot create " + base;
        return false;
    }
    if (!writeDatabase(base + "SetingSound.db", kSettings, error)) return false;
    if (!writeDatabase(base + "gameProgress.db", kProgress, error)) return false;
    if (!writeDatabase(base + "Data_m.db", kData, error)) return false;
    if (!writeDatabase(base + "Data_Hints.db", kHints, error)) return false;
    if (!writeDatabase(base + "Scale_List.db", kScales, error)) return false;
    if (!writeDatabase(base + "Data_Help.db", kHelp, error)) return false;
    if (!writeDatabase(base + "Data_Illustraction.db", kIllustrations, error)) return false;
    std::ofstream guide(base + "GameGuide.plist", std::ios::binary | std::ios::trunc);
    guide << kGuide;
    if (!guide) {
        error = "cannot write " + base + "GameGuide.plist";
        return false;
    }
    if (!writeTowerSheet(base + "ArrowTower.plist", "ArrowTower_", error)) return false;
    if (!writeTowerSheet(base + "poisonTower.plist", "poisonTower_", error)) return false;
    // This comes last, so a kit sheet with the same name as a tower sheet written above replaces
    // it.
    return copyBattleKit(base, error);
}
