package org.pelrova.ambertide;

import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.List;

// Loads the game library as the activity does, drives both native entry
// points and the controllers against a loopback game server, and checks what
// reached the server and what came back into Ambertide. Exits 1 on the first
// failure.
//
//   java -Xcheck:jni -cp CLASSES org.pelrova.ambertide.BridgeTest LIBAMBERTIDE LIBHOOKS SCENARIO
public final class BridgeTest {
    private static final long WAIT_MS = 10000;

    // --- test hooks (the hook library beside the game library)
    static native int startServer(String scenarioFile);
    static native void stop();
    // One frame of the game's main loop.
    static native void runFrame();
    // Tasks waiting for the main loop.
    static native int pendingTasks();
    static native int requestCount();
    // A recorded request: its target as sent, or one decoded argument.
    static native byte[] requestTarget(int index);
    static native byte[] requestArg(int index, String name);
    static native String channelUserId();
    static native int yuanBao();
    // Controller calls made on the native side.
    static native void logInGame();
    static native void quitGame();
    static native void setProductInfo();
    static native boolean isMusicEnabled();
    static native void quitFromNativeThread();
    // Whether the bridge reports a method the activity lacks as found.
    static native boolean callsMissingMethod();
    // The buy button of a recharge package; false when the build pays otherwise.
    static native boolean buyPackage();

    interface Condition {
        boolean holds();
    }

    private static void check(boolean ok, String what) {
        if (!ok) {
            System.err.println("FAILED: " + what);
            System.exit(1);
        }
        System.out.println("ok: " + what);
    }

    private static boolean runUntil(Condition condition) throws InterruptedException {
        final long end = System.currentTimeMillis() + WAIT_MS;
        while (!condition.holds()) {
            if (System.currentTimeMillis() > end) return false;
            runFrame();
            Thread.sleep(1);
        }
        return true;
    }

    private static String text(byte[] bytes) {
        return bytes == null ? null : new String(bytes, StandardCharsets.ISO_8859_1);
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.err.println("usage: BridgeTest LIBAMBERTIDE LIBHOOKS SCENARIO");
            System.exit(2);
        }
        System.load(args[0]);
        System.load(args[1]);
        check(startServer(args[2]) > 0, "loopback server started");

        // Balance before any channel login: queued, sent by the main loop,
        // with an empty user number.
        Ambertide.updateMoney();
        check(pendingTasks() == 1 && requestCount() == 0, "updateMoney waits for the main loop");
        check(runUntil(() -> yuanBao() == 100), "balance reply 1102 sets the ingots");
        check("/?ct=info&ac=get_money&usersn=".equals(text(requestTarget(0))), "balance asked with empty usersn");

        // Channel login: the library asks the activity, the activity hands
        // back the login path (with Chinese text), the reply names the user.
        logInGame();
        check(Ambertide.count("logInGame") == 1, "logInGame reached the activity");
        final String loginPath = "/?ct=info&ac=login360&nick=主公&token=t0k3n";
        Ambertide.sendMSG(loginPath);
        check(pendingTasks() == 1 && requestCount() == 1, "sendMSG waits for the main loop");
        check(runUntil(() -> "10001".equals(channelUserId())), "login reply 1401 sets the channel user");
        final byte[] gb2312Nick = {(byte) 0xD6, (byte) 0xF7, (byte) 0xB9, (byte) 0xAB};  // 主公
        check(Arrays.equals(requestArg(1, "nick"), gb2312Nick), "Chinese text sent as GB2312 bytes");
        check("t0k3n".equals(text(requestArg(1, "token"))), "rest of the path unchanged");

        // Balance of the channel user.
        Ambertide.updateMoney();
        check(runUntil(() -> yuanBao() == 660), "balance of the channel user");
        check("/?ct=info&ac=get_money&usersn=10001".equals(text(requestTarget(2))), "balance asked for 10001");

        // Payment order: reply 1402 comes back into the activity's pay.
        Ambertide.sendMSG("/p360.php?ac=pay&usersn=10001");
        check(runUntil(() -> !Ambertide.payments.isEmpty()), "order reply 1402 reached pay");
        check(Ambertide.payments.get(0).equals(List.of("主公", "u-1", "o-9", "t-x", "10001")),
              "pay got the order and the channel user in order: " + Ambertide.payments.get(0));

        // The other activity calls.
        setProductInfo();
        check(Ambertide.productInfo.size() == 1
                  && Ambertide.productInfo.get(0).equals(List.of("60 元宝", "60", "600", "100")),
              "setProductInfo got its four texts in order");
        Ambertide.musicEnabled = true;
        check(isMusicEnabled(), "isMusicEnabled true");
        Ambertide.musicEnabled = false;
        check(!isMusicEnabled(), "isMusicEnabled false");

        // A method that throws: the exception stays on the native side.
        Ambertide.throwOnQuit = true;
        try {
            quitGame();
        } catch (Throwable t) {
            check(false, "exception of quitGame leaked out: " + t);
        }
        check(Ambertide.count("quitGame") == 1, "quitGame reached the activity");
        logInGame();
        check(Ambertide.count("logInGame") == 2, "calls go on after an exception");

        // A thread that the VM does not know yet.
        quitFromNativeThread();
        check(Ambertide.count("quitGame") == 2
                  && !Ambertide.quitThreads.get(1).equals(Thread.currentThread().getName()),
              "quitGame from a native thread: " + Ambertide.quitThreads);

        check(!callsMissingMethod(), "a missing method is skipped");

        // What sendMSG refuses.
        final int sent = requestCount();
        Ambertide.sendMSG("");
        Ambertide.sendMSG(null);
        check(pendingTasks() == 0, "empty and null paths send nothing");
        Ambertide.sendMSG("/?" + "a".repeat(2000));
        check(pendingTasks() == 0, "a path of 2002 bytes is dropped");
        Ambertide.sendMSG("主".repeat(512));
        check(pendingTasks() == 0, "a path of 512 characters but 1024 GB2312 bytes is dropped");
        Ambertide.sendMSG("/" + "a".repeat(1022));
        check(pendingTasks() == 1, "a path of 1023 bytes is taken");
        runFrame();
        check(pendingTasks() == 0 && requestCount() == sent, "nothing else reached the server");

        // A recharge package bought in the player's build: the product to the
        // activity, then the order request, whose reply 1402 comes back into pay.
        if (buyPackage()) {
            check(Ambertide.productInfo.size() == 2
                      && Ambertide.productInfo.get(1).equals(List.of("300 元宝", "300", "3000", "100")),
                  "a package's product reached setProductInfo: " + Ambertide.productInfo);
            check(runUntil(() -> Ambertide.payments.size() == 2), "the package's order reached pay");
            check("/p360.php?ac=pay&usersn=10001".equals(text(requestTarget(requestCount() - 1))),
                  "the package's order asked for 10001");
        } else {
            System.out.println("ok: this build pays through another channel");
        }

        stop();
        System.out.println("all checks passed");
        System.exit(0);
    }
}
