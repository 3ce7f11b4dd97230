#!/usr/bin/env python3
"""A TCP proxy on loopback that holds everything the client sends for a while before passing it
on, as a slower network link would, and counts the client's round trips (each time it sends
after the server has answered).
    bench/delayproxy.py LISTEN-PORT TARGET-PORT DELAY-MS COUNT-FILE
"""
import asyncio
import sys

listen_port, target_port, delay_ms, count_file = (
    int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), sys.argv[4])
round_trips = 0


def record():
    with open(count_file, "w") as out:
        out.write(f"{round_trips}\n")


async def pipe(reader, writer, delay, state, from_client):
    global round_trips
    try:
        while data := await reader.read(65536):
            if from_client:
                if state["answered"]:
                    round_trips += 1
                    record()
                    state["answered"] = False
                await asyncio.sleep(delay)
            else:
                state["answered"] = True
            writer.write(data)
            await writer.drain()
    except (ConnectionError, asyncio.CancelledError):
        pass
    finally:
        writer.close()


async def serve(client_reader, client_writer):
    server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target_port)
    state = {"answered": True}
    await asyncio.gather(
        pipe(client_reader, server_writer, delay_ms / 1000, state, True),
        pipe(server_reader, client_writer, 0, state, False))


async def main():
    record()
    server = await asyncio.start_server(serve, "127.0.0.1", listen_port)
    async with server:
        await server.serve_forever()

asyncio.run(main())
