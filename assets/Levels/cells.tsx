<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="cells" tilewidth="48" tileheight="48" tilecount="999" columns="10">
 <image source="cells.png" width="480" height="4800"/>
</tileset>
