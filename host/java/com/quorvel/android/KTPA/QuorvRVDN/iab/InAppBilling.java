package com.quorvel.android.KTPA.QuorvRVDN.iab;

import android.os.Bundle;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import tarnwick.host.HostCalls;

/**
 * The host's billing class: the library's exports for it and the five static methods the
 * library calls. Item pages are scripted per category; asking for a category readies its page
 * and reports it (a message of kind 4) from the billing thread, the way the store answers on a
 * thread of its own. Purchase requests are recorded and answered with a scripted result.
 */
public final class InAppBilling {
    public static final String KIND = "iab_kind";
    public static final String VALUE = "iab_value";
    public static final String INDEX = "iab_index";
    public static final String STATUS = "iab_status";
    public static final String PRODUCT = "iab_product";
    public static final String CATEGORY = "iab_category";
    public static final String NUMBER = "iab_number";
    public static final String NOTIFICATION = "iab_notification";
    public static final String EXTRA = "iab_extra";
    public static final String FIELD = "iab_field";

    /** The fields of one scripted item, in the order setPage takes them. */
    public static final String[] ITEM_FIELDS = {"id",     "name",  "description",
                                                "amount", "price", "currency"};

    private static final Map<String, List<Map<String, byte[]>>> pages = new HashMap<>();
    private static List<Map<String, byte[]>> ready = new ArrayList<>();
    private static boolean answerCategories = true;
    private static Integer purchaseResult;
    private static final ExecutorService billingThread = newBillingThread();
    private static final AtomicInteger posted = new AtomicInteger();
    private static final AtomicInteger handled = new AtomicInteger();

    private InAppBilling() {}

    public static native void nativeInit(Object context);

    public static native void nativeSetContext(Object context);

    public static native void nativeSetIABObject(Object billing);

    public static native Bundle nativeSendData(Bundle message);

    private static ExecutorService newBillingThread() {
        // A daemon: the billing thread never keeps the host's process alive.
        return Executors.newSingleThreadExecutor(r -> {
            Thread thread = new Thread(r, "billing");
            thread.setDaemon(true);
            return thread;
        });
    }

    // --- scripting, for tests and the desktop host

    /** The page of a category: one row per item, each row in the order of ITEM_FIELDS. */
    public static synchronized void setPage(String category, String[][] items) {
        List<Map<String, byte[]>> page = new ArrayList<>();
        for (String[] item : items) {
            Map<String, byte[]> fields = new HashMap<>();
            for (int i = 0; i < ITEM_FIELDS.length && i < item.length; i++)
                if (item[i] != null)
                    fields.put(ITEM_FIELDS[i], item[i].getBytes(StandardCharsets.UTF_8));
            page.add(fields);
        }
        pages.put(category, page);
    }

    /**
     * The same from text: items separated by newlines, fields by '|'. A category without a
     *  page has an empty one.
     */
    public static void setPageText(String category, String items) {
        String[] rows = items.isEmpty() ? new String[0] : items.split("\n");
        String[][] page = new String[rows.length][];
        for (int i = 0; i < rows.length; i++)
            page[i] = rows[i].split("\\|", -1);
        setPage(category, page);
    }

    public static synchronized void clearPages() {
        pages.clear();
        ready = new ArrayList<>();
    }

    public static synchronized void setAnswerCategories(boolean on) { answerCategories = on; }

    /** The result code a purchase request is answered with; null answers none. */
    public static synchronized void setPurchaseResult(Integer code) { purchaseResult = code; }

    /** Hands a message to the library on the billing thread and gives its reply. */
    public static Bundle send(Bundle message) throws Exception {
        Future<Bundle> reply = billingThread.submit(() -> nativeSendData(message));
        return reply.get(30, TimeUnit.SECONDS);
    }

    /** Waits until every message posted so far has been handled. */
    public static void awaitIdle() throws Exception {
        billingThread.submit(() -> {}).get(30, TimeUnit.SECONDS);
    }

    public static Bundle message(int kind) {
        Bundle b = new Bundle();
        b.putInt(KIND, kind);
        return b;
    }

    public static Bundle purchaseResult(String product, int code, String notification) {
        Bundle b = message(2);
        if (product != null)
            b.putByteArray(PRODUCT, product.getBytes(StandardCharsets.UTF_8));
        b.putInt(VALUE, code);
        if (notification != null)
            b.putByteArray(NOTIFICATION, notification.getBytes(StandardCharsets.UTF_8));
        return b;
    }

    private static void post(Bundle message) {
        posted.incrementAndGet();
        billingThread.submit(() -> {
            try {
                nativeSendData(message);
            } finally {
                handled.incrementAndGet();
            }
        });
    }

    /**
     * Waits until every message posted so far, and every one those posted in turn, has been
     * handled: the desktop host's frame clock calls it after each frame, so that the store's
     * answers land in the same frame on every run.
     */
    public static void awaitSettled() throws Exception {
        while (handled.get() < posted.get())
            awaitIdle();
    }

    // --- the methods the library calls

    public static synchronized int getItemCount() {
        HostCalls.record("InAppBilling.getItemCount");
        return ready.size();
    }

    public static synchronized byte[] getItemField(String field, int index) {
        HostCalls.record("InAppBilling.getItemField", field, index);
        return index >= 0 && index < ready.size() ? ready.get(index).get(field) : null;
    }

    public static synchronized byte[] getItemId(int index) {
        HostCalls.record("InAppBilling.getItemId", index);
        return index >= 0 && index < ready.size() ? ready.get(index).get("id") : null;
    }

    public static synchronized int getBillingState() {
        HostCalls.record("InAppBilling.getBillingState");
        return HostCalls.integer("InAppBilling.getBillingState", 0);
    }

    public static Bundle sendRequest(Bundle request) {
        int kind = request.getInt(KIND);
        Bundle reply = new Bundle();
        switch (kind) {
        case 1: {
            String category = request.getString(CATEGORY);
            HostCalls.record("InAppBilling.requestCategory", category);
            boolean answer;
            synchronized (InAppBilling.class) {
                List<Map<String, byte[]>> page = pages.get(category);
                ready = page == null ? new ArrayList<>() : page;
                answer = answerCategories;
            }
            if (answer) {
                Bundle ready = message(4);
                ready.putByteArray(CATEGORY, category.getBytes(StandardCharsets.UTF_8));
                post(ready);
            }
            break;
        }
        case 2: {
            String product = request.getString(PRODUCT);
            HostCalls.record("InAppBilling.requestPurchase", product, request.getString(NUMBER),
                             request.containsKey(EXTRA) ? request.getString(EXTRA) : "<absent>");
            Integer code;
            synchronized (InAppBilling.class) { code = purchaseResult; }
            if (code != null)
                post(purchaseResult(product, code, "notification-" + product));
            break;
        }
        case 5: {
            int index = request.getInt(INDEX);
            String field = request.getString(FIELD);
            HostCalls.record("InAppBilling.queryItemField", field, index);
            synchronized (InAppBilling.class) {
                if (index >= 0 && index < ready.size() && ready.get(index).get(field) != null)
                    reply.putByteArray(VALUE, ready.get(index).get(field));
            }
            break;
        }
        case 6:
            HostCalls.record("InAppBilling.confirmPurchase", request.getString(NOTIFICATION));
            break;
        default:
            HostCalls.record("InAppBilling.request", kind);
            break;
        }
        return reply;
    }
}
