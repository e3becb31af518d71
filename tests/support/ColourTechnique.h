#pragma once
// A technique that draws the vertex colours with the world x and z as the screen's x and y, so
// a read-back test sees geometry laid out on the ground plane from above.
constexpr const char* ColourTechnique = R"(<technique name='Colour'><pass name="p">
  <attributes><var name="a_position" val="mesh.positions"/>
              <var name="a_color" val="mesh.colors"/></attributes>
  <renderstate><depthTest val="false"/></renderstate>
  <shader>
    <vshader><![CDATA[attribute vec4 a_position;
attribute vec4 a_color;
varying vec4 v_color;
void main() { v_color = a_color; gl_Position = vec4(a_position.x, a_position.z, 0.0, 1.0); }]]></vshader>
    <fshader><![CDATA[precision mediump float;
varying vec4 v_color;
void main() { gl_FragColor = v_color; }]]></fshader>
  </shader></pass></technique>)";
