package android.os;

import java.util.Arrays;
import java.util.Map;
import java.util.TreeMap;
import tarnwick.host.HostCalls;

/** The platform's string-keyed bundle: a map with typed put and get, each call recorded. */
public final class Bundle {
    private final Map<String, Object> values = new TreeMap<>();

    public Bundle() { HostCalls.record("Bundle.<init>"); }

    public synchronized void clear() {
        HostCalls.record("Bundle.clear");
        values.clear();
    }

    public synchronized boolean containsKey(String key) {
        HostCalls.record("Bundle.containsKey", key);
        return values.containsKey(key);
    }

    public synchronized void putString(String key, String value) {
        HostCalls.record("Bundle.putString", key, value);
        values.put(key, value);
    }

    public synchronized String getString(String key) {
        HostCalls.record("Bundle.getString", key);
        Object v = values.get(key);
        return v instanceof String ? (String)v : null;
    }

    public synchronized void putInt(String key, int value) {
        HostCalls.record("Bundle.putInt", key, value);
        values.put(key, value);
    }

    public synchronized int getInt(String key) {
        HostCalls.record("Bundle.getInt", key);
        Object v = values.get(key);
        return v instanceof Integer ? (Integer)v : 0;
    }

    public synchronized void putLong(String key, long value) {
        HostCalls.record("Bundle.putLong", key, value);
        values.put(key, value);
    }

    public synchronized long getLong(String key) {
        HostCalls.record("Bundle.getLong", key);
        Object v = values.get(key);
        return v instanceof Long ? (Long)v : 0L;
    }

    public synchronized void putByteArray(String key, byte[] value) {
        HostCalls.record("Bundle.putByteArray", key, value);
        values.put(key, value == null ? null : value.clone());
    }

    public synchronized byte[] getByteArray(String key) {
        HostCalls.record("Bundle.getByteArray", key);
        Object v = values.get(key);
        return v instanceof byte[] ? ((byte[])v).clone() : null;
    }

    @Override
    public synchronized String toString() {
        StringBuilder out = new StringBuilder("Bundle{");
        boolean first = true;
        for (Map.Entry<String, Object> e : values.entrySet()) {
            if (!first)
                out.append(", ");
            first = false;
            Object v = e.getValue();
            out.append(e.getKey())
                .append('=')
                .append(v instanceof byte[] ? Arrays.toString((byte[])v) : v);
        }
        return out.append('}').toString();
    }
}
