/*
 * Keeps secrets as encrypted files, using libsodium's secretbox and a random key that has a file
 * of its own. Saving seals the name and secret together and writes the resulting text; loading
 * unseals it and compares the name before giving the secret back. Sealing and unsealing also work
 * alone, for text kept elsewhere. Both first call ensureKey, which reads or creates the key once
 * and then holds it in memory. Records can be opened only with the key that sealed them, so losing
 * the key file loses them.
 */
#include "platform/SealedFileStorage.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace platform {
namespace {

// Marks the text form; unseal refuses text that does not start with it.
const char kSealPrefix[] = "sealed1:";

bool sodiumReady() {
    // sodium_init gives 0 on first use, 1 when already done and -1 on failure. The static runs it
    // once.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool readWhole(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    // read ends with 0 at the end of the file and -1 on an error, so a file read in part counts as
    // failed, though out then holds that part.
    return n == 0;
}

// Written to a temporary name with owner-only rights, then renamed.
bool writeOwnerOnly(const std::string& path, const std::string& data) {
    // The temporary file sits beside the target, so the rename swaps it in as one step: a reader
    // finds the old record or the new one, not half of one.
    const std::string temp = path + ".tmp";
    // The mode counts only when open creates the file; the fchmod after it also covers a left-over
    // temporary file.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    size_t done = 0;
    while (done < data.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    const bool ok = ::fsync(fd) == 0 && ::close(fd) == 0;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// A record name becomes a file name only when it is a plain one.
std::string fileNameFor(const std::string& name) {
    // Refusing a leading dot rules out "." and "..", and a slash is not plain either, so a name
    // cannot lead out of the record folder. "a/b" becomes "x-612f62".
    bool plain = !name.empty() && name[0] != '.';
    for (unsigned char c : name) {
        if (!(isalnum(c) || c == '.' || c == '_' || c == '-')) plain = false;
    }
    if (plain) return name;
    static const char kHex[] = "0123456789abcdef";
    std::string encoded = "x-";
    for (unsigned char c : name) {
        encoded.push_back(kHex[c >> 4]);
        encoded.push_back(kHex[c & 15]);
    }
    return encoded;
}

}  // namespace

SealedFileStorage::SealedFileStorage(const std::string& recordDir, const std::string& keyFile)
    : m_recordDir(recordDir), m_keyFile(keyFile) {
    // recordPath simply joins folder and file name, so the slash must be there. An empty folder
    // stays empty, as a lone slash would mean the root.
    if (!m_recordDir.empty() && m_recordDir.back() != '/') m_recordDir.push_back('/');
}

SealedFileStorage* SealedFileStorage::createInWritablePath() {
    const std::string base = engine::FileUtils::getInstance()->getWritablePath();
    // The caller receives a plain new object, which ProtectedStorage::set does not take over. The
    // key lies outside the record folder.
    return new SealedFileStorage(base + "protected/", base + "keystore/install.key");
}

bool SealedFileStorage::ensureKey() {
    // m_key is filled only after a full key was read or written, so a non-empty one is ready for
    // use.
    if (!m_key.empty()) return true;
    if (!sodiumReady()) {
        engine::log("protected storage: crypto library unavailable");
        return false;
    }
    std::string key;
    if (readWhole(m_keyFile, key)) {
        // A key file of the wrong size is reported and left in place, not replaced by a new key.
        if (key.size() != crypto_secretbox_KEYBYTES) {
            engine::log("protected storage: key file has the wrong size: %s", m_keyFile.c_str());
            return false;
        }
        m_key = key;
        return true;
    }
    const size_t slash = m_keyFile.rfind('/');
    if (slash != std::string::npos) engine::FileUtils::createDirectories(m_keyFile.substr(0, slash));
    key.resize(crypto_secretbox_KEYBYTES);
    randombytes_buf(&key[0], key.size());
    // O_EXCL makes this fail if the file exists, so a key that is there but could not be read is
    // not overwritten.
    int fd = ::open(m_keyFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Another instance may have made it meanwhile.
        if (readWhole(m_keyFile, key) && key.size() == crypto_secretbox_KEYBYTES) {
            m_key = key;
            return true;
        }
        engine::log("protected storage: cannot create the key file: %s", m_keyFile.c_str());
        return false;
    }
    const bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // A partly written key would fail the size check on later runs, so the file is removed.
    if (!ok) {
        ::unlink(m_keyFile.c_str());
        engine::log("protected storage: cannot write the key file: %s", m_keyFile.c_str());
        return false;
    }
    m_key = key;
    return true;
}

std::string SealedFileStorage::recordPath(const std::string& name) const { return m_recordDir + fileNameFor(name); }

std::string SealedFileStorage::seal(const std::string& secret) {
    if (!ensureKey()) return std::string();
    // Layout: nonce (24 bytes), authentication tag (16), then the encrypted text, as long as the
    // secret. A 10-byte secret makes a box of 50 bytes, or 68 base64 characters.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size());
    unsigned char* nonce = box.data();
    // A nonce must not repeat under the same key. A fresh random one also makes the same secret
    // look different each time it is sealed.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), nonce,
                          reinterpret_cast<const unsigned char*>(m_key.data()));
    const size_t textLength = sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string text(textLength, '\0');
    sodium_bin2base64(&text[0], textLength, box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(textLength - 1);  // drop the terminating NUL
    return kSealPrefix + text;
}

bool SealedFileStorage::unseal(const std::string& sealed, std::string& secret) {
    // sizeof counts the terminating NUL, which the sealed text does not have after its prefix.
    const size_t prefixLength = sizeof(kSealPrefix) - 1;
    if (sealed.compare(0, prefixLength, kSealPrefix) != 0) {
        engine::log("protected storage: not a sealed record");
        return false;
    }
    if (!ensureKey()) return false;
    // Decoded base64 is shorter than its text, so the text's size is room enough.
    std::vector<unsigned char> box(sealed.size());
    size_t boxLength = 0;
    // With no characters to ignore and no end pointer, stray characters such as a trailing newline
    // make decoding fail. The length check keeps the subtraction below from wrapping.
    if (sodium_base642bin(box.data(), box.size(), sealed.data() + prefixLength, sealed.size() - prefixLength, nullptr,
                          &boxLength, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        boxLength < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        engine::log("protected storage: damaged sealed record");
        return false;
    }
    const size_t plainLength = boxLength - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
    std::string plain(plainLength, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(&plain[0]),
                                   box.data() + crypto_secretbox_NONCEBYTES, boxLength - crypto_secretbox_NONCEBYTES,
                                   box.data(), reinterpret_cast<const unsigned char*>(m_key.data())) != 0) {
        engine::log("protected storage: record rejected (tampered or sealed with another key)");
        return false;
    }
    // Reached only after the tag was verified, so the caller's value is untouched on failure.
    secret.swap(plain);
    return true;
}

bool SealedFileStorage::save(const std::string& name, const std::string& secret) {
    // The name is sealed with the secret, so a record copied under another name is rejected.
    const std::string sealed = seal(name + '\n' + secret);
    // A sealed text has at least its prefix, so empty means that no key was available.
    if (sealed.empty()) return false;
    engine::FileUtils::createDirectories(m_recordDir);
    if (!writeOwnerOnly(recordPath(name), sealed)) {
        engine::log("protected storage: cannot write record %s", fileNameFor(name).c_str());
        return false;
    }
    return true;
}

bool SealedFileStorage::load(const std::string& name, std::string& secret) {
    std::string sealed;
    // A missing record ends here without a log line.
    if (!readWhole(recordPath(name), sealed)) return false;
    std::string plain;
    if (!unseal(sealed, plain)) return false;
    const std::string expected = name + '\n';
    // A file saved as "a" starts with "a" and a newline once opened, so loading it as "b" fails.
    if (plain.compare(0, expected.size(), expected) != 0) {
        engine::log("protected storage: record %s belongs to another name", fileNameFor(name).c_str());
        return false;
    }
    // Cuts by length, so line breaks within the secret survive.
    secret = plain.substr(expected.size());
    return true;
}

// Also false when there was no such record.
bool SealedFileStorage::remove(const std::string& name) { return ::unlink(recordPath(name).c_str()) == 0; }

}  // namespace platform
