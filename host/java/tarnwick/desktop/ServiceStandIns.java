package tarnwick.desktop;

import java.io.IOException;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.ByteBuffer;
import java.nio.channels.ServerSocketChannel;
import java.nio.channels.SocketChannel;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Consumer;

/**
 * Stand-ins of the offer wall's script and of the pricing service on one HTTP server at a free
 * port of 127.0.0.1, which the game reaches with its own HTTP client as it reaches the real
 * services. The server has no thread of its own: the renderer calls {@link #settle} after each
 * frame, which takes every request the game has sent by then and answers it at once, so under
 * the frame clock each answer is in before the next frame and every run is the same.
 *
 * <p>The offer wall answers "action=retrieveitems" with the awards waiting for the device (stars,
 * which the game credits as cash) and "action=clearItems" with the OK mark for the ids it handed
 * out, which are then collected. The pricing service answers any other request with its price
 * list: each item at its price, and a promotion of its rebate for each sale on.
 */
final class ServiceStandIns {
    static final String OFFER_WALL_PATH = "/ope/tapjoy.php";
    // The sales run over every year the game's clock can show.
    static final String SALE_START = "1970-01-01 00:00:00";
    static final String SALE_END = "2099-12-31 23:59:59";
    // How long a request the game has begun to send may take to arrive whole.
    private static final long REQUEST_WAIT_MS = 2000;
    private static final int BUFFER_SIZE = 16384;

    /** One price of the list: the service's item id, "coin" or "cash", the price. */
    record Price(int id, String type, int price) {}

    private final ServerSocketChannel server;
    private final Consumer<String> log;
    private final List<SocketChannel> open = new ArrayList<>();
    private final Map<SocketChannel, StringBuilder> received = new LinkedHashMap<>();
    private final Map<Integer, Price> prices = new LinkedHashMap<>();
    // Rebate in percent by item id, in the order the sales began.
    private final Map<Integer, Integer> sales = new LinkedHashMap<>();
    // Awards waiting on the wall by their id, and those handed out and not yet cleared.
    private final Map<Integer, Integer> awards = new LinkedHashMap<>();
    private int nextAwardId = 1;

    ServiceStandIns(Consumer<String> log) throws IOException {
        this.log = log;
        server = ServerSocketChannel.open();
        server.bind(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0));
        server.configureBlocking(false);
    }

    /** "127.0.0.1:PORT", the host setting that reaches the stand-ins. */
    String host() {
        InetSocketAddress address = (InetSocketAddress)server.socket().getLocalSocketAddress();
        return address.getAddress().getHostAddress() + ":" + address.getPort();
    }

    /** Tells the library where the two services are, before the game starts. */
    static native void nativeSetHosts(String offerWall, String pricing);

    /** Waits for the library's name lookup under way, if any; false when it did not end. */
    static native boolean nativeAwaitLookups();

    // The script's commands, from the UI thread between two frames.

    synchronized void setPrice(int id, String type, int price) {
        prices.put(id, new Price(id, type, price));
        log.accept("pricing: item " + id + " at " + price + " " + type);
    }

    synchronized void startSale(int id, int rebate) {
        sales.put(id, rebate);
        log.accept("pricing: sale of item " + id + " at " + rebate + " % off");
    }

    synchronized void endSale(int id) {
        sales.remove(id);
        log.accept("pricing: the sale of item " + id + " is withdrawn");
    }

    synchronized void award(int stars) {
        int id = nextAwardId++;
        awards.put(id, stars);
        log.accept("offer wall: award " + id + " of " + stars + " stars waits for the device");
    }

    /** The renderer, after a frame: every request sent by now is read and answered. */
    synchronized void settle() throws IOException {
        // The game connects once its lookup of the stand-ins' address has ended.
        if (!nativeAwaitLookups())
            log.accept("stand-ins: the library's name lookup did not end");
        SocketChannel accepted;
        while ((accepted = server.accept()) != null) {
            accepted.configureBlocking(false);
            open.add(accepted);
            received.put(accepted, new StringBuilder());
        }
        ByteBuffer buffer = ByteBuffer.allocate(BUFFER_SIZE);
        for (Iterator<SocketChannel> it = open.iterator(); it.hasNext();) {
            SocketChannel channel = it.next();
            StringBuilder text = received.get(channel);
            long deadline = System.currentTimeMillis() + REQUEST_WAIT_MS;
            boolean closed = false;
            while (true) {
                buffer.clear();
                int n = channel.read(buffer);
                if (n < 0) {
                    closed = true;
                    break;
                }
                if (n > 0) {
                    text.append(new String(buffer.array(), 0, n, StandardCharsets.ISO_8859_1));
                    continue;
                }
                // Nothing more now: a request begun is waited for, one not begun is left for a
                // later frame.
                if (text.length() == 0 || text.indexOf("\r\n\r\n") >= 0)
                    break;
                if (System.currentTimeMillis() > deadline) {
                    log.accept("stand-ins: a request did not arrive whole; dropped");
                    closed = true;
                    break;
                }
                Thread.onSpinWait();
            }
            if (!closed && text.indexOf("\r\n\r\n") >= 0) {
                answer(channel, text.toString());
                closed = true;
            }
            if (closed) {
                channel.close();
                received.remove(channel);
                it.remove();
            }
        }
    }

    void close() {
        try {
            for (SocketChannel channel : open)
                channel.close();
            server.close();
        } catch (IOException e) {
            log.accept("stand-ins: " + e.getMessage());
        }
    }

    private void answer(SocketChannel channel, String request) throws IOException {
        String line = request.substring(0, request.indexOf("\r\n"));
        String[] words = line.split(" ");
        String target = words.length > 1 ? words[1] : "";
        int question = target.indexOf('?');
        String path = question >= 0 ? target.substring(0, question) : target;
        String query = question >= 0 ? target.substring(question + 1) : "";
        // The offer wall's URL is absolute in the request line.
        if (path.endsWith(OFFER_WALL_PATH))
            reply(channel, "application/json", offerWall(query));
        else
            reply(channel, "text/xml", priceList());
    }

    private static String parameter(String query, String name) {
        for (String pair : query.split("&")) {
            int equals = pair.indexOf('=');
            if (equals > 0 && pair.substring(0, equals).equals(name))
                return pair.substring(equals + 1);
        }
        return "";
    }

    private String offerWall(String query) {
        String action = parameter(query, "action");
        if (action.equals("retrieveitems")) {
            StringBuilder items = new StringBuilder();
            for (Map.Entry<Integer, Integer> a : awards.entrySet()) {
                if (items.length() > 0)
                    items.append(',');
                items.append("{\"type\":\"stars\",\"id\":\"")
                    .append(a.getKey())
                    .append("\",\"amount\":\"")
                    .append(a.getValue())
                    .append("\"}");
            }
            log.accept("offer wall: retrieve answered with " + awards.size() + " awards");
            return "{\"items\":[" + items + "]}";
        }
        if (action.equals("clearItems")) {
            String ids = parameter(query, "items");
            int cleared = 0;
            for (String id : ids.split(":")) {
                try {
                    if (awards.remove(Integer.parseInt(id)) != null)
                        cleared++;
                } catch (NumberFormatException e) {
                    // not one of ours
                }
            }
            if (cleared == 0) {
                log.accept("offer wall: clear of " + ids + " refused");
                return "{\"msg\":\"NONE\",\"items\":\"\"}";
            }
            log.accept("offer wall: clear of " + ids + " answered OK; the awards are collected");
            return "{\"msg\":\"OK\",\"items\":\"" + ids + "\"}";
        }
        log.accept("offer wall: unknown action '" + action + "'");
        return "{\"msg\":\"ERROR\",\"items\":\"\"}";
    }

    private String priceList() {
        StringBuilder text = new StringBuilder("<pricing><version>1</version>"
                                               + "<product_id>7</product_id>"
                                               + "<product_name>tarnwick</product_name><promos>");
        int promotion = 1;
        for (Map.Entry<Integer, Integer> sale : sales.entrySet())
            text.append("<promo><promo_id>")
                .append(promotion++)
                .append("</promo_id><promo_start>" + SALE_START + "</promo_start><expiration>" +
                        SALE_END + "</expiration><rebate>")
                .append(sale.getValue())
                .append("</rebate><items_list>[")
                .append(sale.getKey())
                .append("]</items_list></promo>");
        text.append("</promos><items>");
        for (Price p : prices.values())
            text.append("<item><item_id>")
                .append(p.id())
                .append("</item_id><price_type>")
                .append(p.type())
                .append("</price_type><price_value>")
                .append(p.price())
                .append("</price_value><previous_price_value>")
                .append(p.price())
                .append("</previous_price_value></item>");
        text.append("</items></pricing>");
        log.accept("pricing: answered " + prices.size() + " prices and " + sales.size() +
                   " sales " + sales);
        return text.toString();
    }

    private static void reply(SocketChannel channel, String type, String body) throws IOException {
        byte[] bytes = body.getBytes(StandardCharsets.UTF_8);
        String head = "HTTP/1.1 200 OK\r\nContent-Type: " + type +
                      "\r\nContent-Length: " + bytes.length + "\r\nConnection: close\r\n\r\n";
        ByteBuffer out = ByteBuffer.allocate(head.length() + bytes.length);
        out.put(head.getBytes(StandardCharsets.ISO_8859_1)).put(bytes).flip();
        long deadline = System.currentTimeMillis() + REQUEST_WAIT_MS;
        while (out.hasRemaining() && System.currentTimeMillis() <= deadline) {
            if (channel.write(out) == 0)
                Thread.onSpinWait();
        }
    }
}
